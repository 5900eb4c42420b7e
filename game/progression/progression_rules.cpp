// Tables and formulas of topic selection, the level atlas, its boxes and cards.
#include "game/progression/progression_rules.h"

#include <cmath>
#include <cstdlib>

#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"
#include "game/snake/snake_rules.h"

namespace game::progression {

// Pure functions that turn a topic, level, page, star count or touch into the numbers, texts and
// picture names of the progression screens. They keep no state, so they can be called in any
// order. Topics, levels, pages and boxes count from 1, and lookups shift to 0 only at the table.
// Topic lookups mostly pass through this clamp first, while page and card arithmetic rests on
// twelve cards to a page.
int topicInRange(int t) {
    return snake::normaliseTopic(t);
}

int unsealPrice(int topic) {
    // Indexed by topic - 1. An out-of-range topic is read as topic 1 and so costs 0.
    static constexpr int kPrices[kTopicCount] = {0, 99999999, 50000, 200000, 500000};
    return kPrices[topicInRange(topic) - 1];
}

TopicPlot topicPlot(int topic) {
    static constexpr int kLastShown[kTopicCount] = {10010, 20007, 30004, 40008, 50010};
    const int t = topicInRange(topic);
    // Topic 2 gives {20001, 20008}: step 20007 is the last one shown, and the end is exclusive.
    return {t * 10000 + 1, kLastShown[t - 1] + 1};
}

std::string progressText(int finished) {
    if (finished <= 0) return formatText("--/%d", kLevelsPerTopic);
    if (finished >= kLevelsPerTopic) return "Accomplished";
    return formatText("%d/%d", finished, kLevelsPerTopic);
}

std::string racePortrait(int topic) {
    return formatText("eatSnakeImg/spHead%d_1.png", topicInRange(topic));
}

TopicValueKeys topicValueKeys(int topic) {
    const int t = topicInRange(topic);
    return {formatText("race_%d", t), formatText("raceSkill_%d", t), formatText("topicInfo4_%d", t),
            formatText("topicDetail_%d", t), formatText("topicSkillDetailInfo_%d", t)};
}

int pageOfLevel(int level) {
    if (level < 1) return 1;
    if (level > kLevelsPerTopic) return kPageCount;
    // Rounds up, so a page's last level stays on it: 24 gives 35 / 12 = 2, and 25 gives 36 / 12 =
    // 3.
    return (level + kCardsPerPage - 1) / kCardsPerPage;
}

int firstLevelOfPage(int page) {
    return kCardsPerPage * (page - 1) + 1;
}

int nextPage(int page) {
    return page >= kPageCount ? 1 : page + 1;
}

int previousPage(int page) {
    return page <= 1 ? kPageCount : page - 1;
}

bool isCardUnlocked(int level, bool finished, int frontier) {
    return finished || level == frontier;
}

Cell cellOnPage(int level, int page) {
    // Level 18 on page 2 gives 18 - 13 = 5, so column 1, row 1. The level must belong to the page,
    // or the cell falls outside the grid.
    const int b = level - firstLevelOfPage(page);
    return {b % kColumns, b / kColumns};
}

std::string stageTitle(int page) {
    return formatText("levelSelect/list_map_%d.png", 4 * page - 2);
}

int swipeDirection(engine::Vec2 start, engine::Vec2 end) {
    const float dx = end.x - start.x, dy = end.y - start.y;
    if (std::hypot(dx, dy) <= kSwipeDistance) return 0;
    // An exact diagonal counts as not horizontal and turns nothing.
    if (std::fabs(dx) <= std::fabs(dy)) return 0;
    return dx > 0 ? -1 : 1;
}

bool drawsRewardLevel(int page, int level) {
    return !(page == 1 && level <= 3);
}

StarsShown starsForRank(int rank) {
    return {rank >= 1, rank >= 2, rank >= 3};
}

int starBarPercent(int stars) {
    // Multiplied before dividing, since 12 / 36 alone would already be 0 in integers.
    return stars * 100 / kMaxStageStars;
}

int boxThreshold(int box) {
    return (kRows - 1) * kColumns * box * 3 / kRewardBoxes;
}

int boxReward(int stage, int box) {
    return stage * 1000 * box;
}

bool boxReady(int stars, int box) {
    return stars >= boxThreshold(box);
}

float boxCell(float barReferenceWidth) {
    // With three boxes the divisor is 3 + 4 × 0.5 = 5, so a width of 500 gives 300 / 5 = 60.
    return barReferenceWidth * 0.6f / (kRewardBoxes + (kRewardBoxes + 1) * 0.5f);
}

float boxX(float stripX0, float c, int box) {
    return stripX0 + float(box - 1) * c + float(box - 1) * c / 2 + 1.5f * c;
}

std::string boxPicture(int box, int state) {
    return formatText("levelSelect/box2/box_%d_%d.png", box, state);
}

std::string cardPicture(int topic, int level) {
    // Unlike the other topic lookups, a bad topic is not read as topic 1 here.
    if (topic < 1 || topic > kTopicCount) return "";
    const int stage = stageOfLevel(level);
    if (level % 12 == 0)
        return formatText("eatSnakeImg/boss/boss_%d.png", snake::bossFor(topic, stage).kind);
    return formatText("eatSnakeImg/snakeNodeFiles%d.png", snake::enemyIdFor(topic, stage));
}

std::string bestTimeText(int storedTime) {
    // Zero stands for no record; a stored 63 shows as "37s".
    if (storedTime == 0) return "--";
    // Widened: a damaged stored value must not overflow the subtraction.
    return formatText("%llds", 100LL - (long long)storedTime);
}

std::string stageLevelText(int level) {
    return formatText("%d-%d", stageOfLevel(level), levelInStage(level));
}

std::string levelInfoKey(int topic, int level) {
    return formatText("levelInfo%d_%d_%d", topicInRange(topic), stageOfLevel(level),
                      level % 12 == 0 ? 12 : 1);
}

}  // namespace game::progression
