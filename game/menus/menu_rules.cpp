// Layout formulas and small rules of the main menu and the help screen.
#include "game/menus/menu_rules.h"

#include "game/shell/text_format.h"

namespace game {

// Pure arithmetic and lookups for two screens, with no state kept between calls. Sizes come first
// and positions follow from them: menuSlotX needs the side from menuItemSide, and helpRowY needs
// the metrics from helpRowMetrics.
int dailyRewardDayCode(const engine::LocalDate& date) {
    return date.year * 10000 + date.month * 100 + date.day;
}

bool isDailyRewardOpen(int todayCode, int clickedDay) {
    return todayCode > clickedDay;
}

float menuItemSide(float winWidth, int count) {
    // Fits count sides and count + 1 half-side gaps: a width of 1000 and 3 slots give 450 / 5 =
    // 90.
    return winWidth * 0.45f / (float(count) + float(count + 1) * 0.5f);
}

float menuItemGap(float itemSide) {
    return itemSide / 2;
}

float menuSlotX(float winWidth, int slot, float itemSide) {
    const float gap = menuItemGap(itemSide);
    return 0.05f * winWidth + float(slot) * itemSide + float(slot + 1) * gap + itemSide / 2;
}

std::optional<std::string> versionFromList(const engine::ValueVector& list) {
    // The empty test must come first, since front() needs an element.
    if (list.empty() || list.front().getType() != engine::Value::Type::Map) return std::nullopt;
    const engine::ValueMap& first = list.front().asValueMap();
    auto it = first.find("ver");
    if (it == first.end()) return std::nullopt;
    return it->second.asString();
}

HelpRowMetrics helpRowMetrics(float winHeight, float barHeight, int rows, int columns) {
    // With 2 columns a gap is half a row, so 14 rows and their 14 gaps fill the 21 parts exactly.
    const int parts = rows + (rows + 1) / columns;
    const float rowHeight = (winHeight - 3 * barHeight) / float(parts);
    return {rowHeight, rowHeight / float(columns)};
}

float helpRowY(float visibleHeight, float barHeight, const HelpRowMetrics& m, int i) {
    const float before = float(i - 1);
    return visibleHeight - barHeight - m.rowHeight / 2 - before * m.rowHeight - before * m.rowGap -
           m.rowGap;
}

std::string helpRowPicture(int i) {
    if (i == 1) return "eatSnakeImg/res2.png";
    // The file numbers skip 8 and 13: row 5 gives 7, row 6 gives 9, row 9 gives 12 and row 10
    // gives 14.
    const int picture = i <= 5 ? i + 2 : i <= 9 ? i + 3 : i + 4;
    return formatText("eatSnakeImg/snakeNodeFiles%d.png", picture);
}

std::string helpRowKey(int i) {
    return formatText("imgInfo%d", i + 2);
}

std::string helpRowArrow(int i) {
    if (i == 13) return "eatSnakeImg/num_Up.png";
    if (i == 14) return "eatSnakeImg/num_Down.png";
    return {};
}

}  // namespace game
