// Layout formulas and small rules of the main menu and the help screen, without a scene.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/value.h"
#include "engine/platform/clock.h"

namespace game {

// ---- Main menu ------------------------------------------------------------

// The day a daily reward was taken: years since 1900 × 10000 + month (0 … 11)
// × 100 + day, so 20 December 2026 is 1261120. Later days give larger codes.
int dailyRewardDayCode(const engine::LocalDate& date);
// Whether today's reward may still be taken. Only a day after the stored one
// opens it: a clock set back to an earlier day must not pay the same day twice.
bool isDailyRewardOpen(int todayCode, int clickedDay);

// Side of the small buttons for `count` positions across 0.45 of the window.
float menuItemSide(float winWidth, int count);
// Gap between the small buttons.
float menuItemGap(float itemSide);
// Centre x of small-button slot `slot` (0 … count − 1; slot 0 stays empty).
float menuSlotX(float winWidth, int slot, float itemSide);

// The "ver" text of the version list: the first element's dictionary entry,
// or nothing when the list is empty, its first element is no dictionary or
// it lacks the key.
std::optional<std::string> versionFromList(const engine::ValueVector& list);

// ---- Help screen ----------------------------------------------------------

inline constexpr int kHelpRows = 14;
inline constexpr int kHelpColumns = 2;

struct HelpRowMetrics {
    float rowHeight;
    float rowGap;
};
// The rows share the height between the title bar and the link area: a
// (rows + (rows + 1) / columns)th part each (integer division: 21 for 14 rows).
HelpRowMetrics helpRowMetrics(float winHeight, float barHeight, int rows = kHelpRows,
                              int columns = kHelpColumns);
// Centre y of row i (1 … 14).
float helpRowY(float visibleHeight, float barHeight, const HelpRowMetrics& m, int i);
// The picture of row i (1 … 14).
std::string helpRowPicture(int i);
// The text key of row i in "help.plist": "imgInfo%d" with i + 2.
std::string helpRowKey(int i);
// The small arrow shown on rows 13 and 14, or "" for the others.
std::string helpRowArrow(int i);

}  // namespace game
