// The kit's tables and formulas: ranks, stars, frontier, combos, time bar, wind, layout.
#pragma once

#include <cstdint>
#include <string>

namespace game::kit {

// ---- Ranks, stars and records ----------------------------------------------

struct RankThresholds {
    int a, b, c, d;
};
// 30 %, 50 %, 70 % and 90 % of the full score, each truncated.
RankThresholds rankThresholdsFor(int fullScore);
// 1 … 5 against four ascending thresholds.
int rankFor(int score, int a, int b, int c, int d);
// Rank capped at three stars.
int starsForRank(int rank);
// A new best only when strictly better than the stored one.
bool isNewRecord(int score, int storedBest);

// ---- Level progress ---------------------------------------------------------

constexpr int kLevelsPerTopic = 48;
// The frontier level after winning level `won`: the next level, 1 once the
// topic's last level is won, and never below the frontier already stored
// (replaying an old level must not take progress back).
int frontierAfterWin(int won, int storedFrontier);
// The reward-level draw hits for r = draw mod 10 in 0 … 2.
bool rewardDrawHits(int r);

// Why a level was lost, told on the lose board.
enum class LossReason { None, Edge, Body, Army, Time };
// The "showTip.plist" key of the reason's line; null for None.
const char* lossReasonKey(LossReason why);

// ---- Time bar and combos ------------------------------------------------------

enum class BarTint { Green, Yellow, Red };
BarTint barTintFor(float percentage);
// The last quarter, where the bar blinks.
bool isLowTime(float percentage);
// A kill counts towards the chain when the whole-second difference is below the window.
bool isWithinComboWindow(int64_t lastSeconds, int64_t nowSeconds, int windowSeconds);
constexpr int kComboBonusCap = 100;
// (comboNum − 1) × step, at most the cap.
int comboBonusFor(int comboNum, int step);

// ---- Weather, wind and difficulty ---------------------------------------------

// Wind kind 1 calm, 2 from the right, 3 from the left.
int windTargetFor(int windDir);
struct WindStep {
    int x;
    bool settled;  // reached the target: the wind tick stops
};
// One wind tick: a tenth of the gap while it exceeds 10, then one unit, then a snap.
WindStep stepWind(int windX, int windTarget);
// Uniform in [f, 99] from one draw; f ≥ 100 has no range and gives 99.
int difficultyFromDraw(int f, int32_t draw);
// Width of a flake or leaf: m × (1 − k / 10) / 30 for k = 1 … 8.
float fallWidthFor(float m, int k);

// ---- Layout -----------------------------------------------------------------------

// Decimal length of a number as the digit strips show it.
int decimalLength(int v);
// Common digit scale so that both numbers fit the width as rows of 47-unit glyphs.
float digitScaleFor(float width, int a, int b);
// Icon table: width of one cell of n cells with gaps of ratio × cell.
float tableCellWidth(int n, float width, float ratio);
// Centre x of cell k (1-based) of a table starting at originX.
float tableCellX(float originX, int k, float cellW, float cellGap);
// The resource bar's amount of a cell sits in the middle of the gap after its icon.
float barAmountX(float cellX, float cellW, float cellGap);
// The bar's shared digit scale (unscaled width of the widest amount and height
// as drawn). Small amounts keep the base scale. With an amount of 100 or more
// it shrinks to fit 0.9 of the gap after an icon, then rises to at least half
// the bar's height, so the amounts stay readable; only an amount so long that
// it would reach the next one (wider than `slot`, icon centre to icon centre)
// shrinks below that.
float barDigitScale(float base, float widest, float height, float gap, float slot, float barHeight,
                    bool anyLarge);
// Where an amount of the bar may stand without touching an icon: from its icon's
// right edge to the next icon's left edge, a twentieth of the gap clear at each
// end (0.9 of the gap, as the bar's shrink step has it). The last amount may
// also take one icon's width of the bar beyond its gap, where no icon follows.
struct BarSpan {
    float left, right;
    float width() const { return right - left; }
};
BarSpan barAmountSpan(float cellX, float cellW, float cellGap, bool last);
// The amount's centre: the middle of its gap (barAmountX) where it fits, moved
// right as far as it must to clear its own icon, staying in its span (centred
// on a span it is too wide for).
float barAmountPlaceX(float cellX, float cellW, float cellGap, const BarSpan& span,
                      float shownWidth);

// ---- Arithmetic on stored amounts -------------------------------------------------

int32_t saturate(int64_t v);
int32_t saturatingSub(int32_t a, int32_t b);
// A double (a score share) to int without leaving the 32-bit range.
int32_t truncateToInt(double v);

}  // namespace game::kit
