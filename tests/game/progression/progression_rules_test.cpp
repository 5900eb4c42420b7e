// The progression tables and formulas on their own: prices, plots, pages, swipes, stars, boxes,
// cards.
#include "game/progression/progression_rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace game::progression {
namespace {

// Calls the progression formulas directly, with no director, store or node tree behind them.
// Expected results are written out as literals, so a changed table entry or constant fails at the
// value it moved. Ranges are probed at their edges and beyond them, because levels, topics and
// ranks come from storage and may be damaged. The swipe rule has its own parameterised suite, so
// each drag is reported under its own name.
TEST(ProgressionRules, TopicPricesAndIntroductionStories) {
    struct Case {
        int topic, price, first, end;
    } cases[] = {{1, 0, 10001, 10011},
                 {2, 99999999, 20001, 20008},
                 {3, 50000, 30001, 30005},
                 {4, 200000, 40001, 40009},
                 {5, 500000, 50001, 50011},
                 // A damaged stored topic reads as topic 1.
                 {0, 0, 10001, 10011},
                 {6, 0, 10001, 10011},
                 {-3, 0, 10001, 10011}};
    for (const Case& c : cases) {
        // Adds the topic to any failure message from this pass of the loop.
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(unsealPrice(c.topic), c.price);
        EXPECT_EQ(topicPlot(c.topic).firstStep, c.first);
        EXPECT_EQ(topicPlot(c.topic).endStep, c.end);
    }
    EXPECT_EQ(racePortrait(3), "eatSnakeImg/spHead3_1.png");
    // An unknown topic falls back to the portrait of topic 1, as its price and story do.
    EXPECT_EQ(racePortrait(77), "eatSnakeImg/spHead1_1.png");
}

TEST(ProgressionRules, ProgressText) {
    // No finished level gives dashes rather than 0/48; from 48 on the count gives way to a word.
    EXPECT_EQ(progressText(0), "--/48");
    EXPECT_EQ(progressText(1), "1/48");
    EXPECT_EQ(progressText(47), "47/48");
    EXPECT_EQ(progressText(48), "Accomplished");
    EXPECT_EQ(progressText(60), "Accomplished");
}

TEST(ProgressionRules, PagesRunRoundAndFollowTheFrontier) {
    EXPECT_EQ(pageOfLevel(1), 1);
    EXPECT_EQ(pageOfLevel(12), 1);
    EXPECT_EQ(pageOfLevel(13), 2);
    EXPECT_EQ(pageOfLevel(48), 4);
    // Damaged frontiers open a page that exists.
    EXPECT_EQ(pageOfLevel(0), 1);
    // With twelve levels a page, 49 would fall on page 5, so it is held at the last page, 4.
    EXPECT_EQ(pageOfLevel(49), 4);
    // Taking 1 from INT_MIN overflows an int, so the range has to be checked before any such step.
    EXPECT_EQ(pageOfLevel(INT_MIN), 1);
    EXPECT_EQ(nextPage(4), 1);
    EXPECT_EQ(nextPage(2), 3);
    EXPECT_EQ(previousPage(1), 4);
    EXPECT_EQ(previousPage(3), 2);
    EXPECT_EQ(stageTitle(1), "levelSelect/list_map_2.png");
    EXPECT_EQ(stageTitle(4), "levelSelect/list_map_14.png");
    EXPECT_EQ(cellOnPage(13, 2).column, 0);
    EXPECT_EQ(cellOnPage(13, 2).row, 0);
    // Level 24 is the twelfth of page 2, index 11 from zero: in rows of four, 11 % 4 gives column
    // 3 and 11 / 4 gives row 2.
    EXPECT_EQ(cellOnPage(24, 2).column, 3);
    EXPECT_EQ(cellOnPage(24, 2).row, 2);
}

struct SwipeCase {
    const char* name;
    engine::Vec2 from, to;
    // Expected result: -1 for a drag to the right, 1 for one to the left, 0 when the page stays.
    int turn;
};

class SwipeRule : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeRule, OnlyALongMainlyHorizontalDragTurnsThePage) {
    EXPECT_EQ(swipeDirection(GetParam().from, GetParam().to), GetParam().turn);
}

// A level drag of 51 counts and one of 50 does not. The diagonal of 30 across and 40 up is also
// exactly 50 long. equalAxes is long enough at 60 by 60 but has no larger horizontal part. Case
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drags, SwipeRule,
                         ::testing::Values(SwipeCase{"right51", {100, 300}, {151, 300}, -1},
                                           SwipeCase{"left51", {200, 300}, {149, 300}, 1},
                                           SwipeCase{"exactly50", {100, 300}, {150, 300}, 0},
                                           SwipeCase{"diagonal50", {100, 300}, {130, 340}, 0},
                                           SwipeCase{"vertical", {100, 300}, {130, 400}, 0},
                                           SwipeCase{"equalAxes", {100, 300}, {160, 360}, 0},
                                           SwipeCase{"tap", {100, 300}, {100, 300}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressionRules, RewardCheckSkipsTheFirstThreeLevelsOfPageOne) {
    EXPECT_FALSE(drawsRewardLevel(1, 1));
    EXPECT_FALSE(drawsRewardLevel(1, 3));
    EXPECT_TRUE(drawsRewardLevel(1, 4));
    // Only on page 1: a chosen level 2 started with page 2 on screen is checked.
    EXPECT_TRUE(drawsRewardLevel(2, 2));
}

TEST(ProgressionRules, StarsBarAndBoxes) {
    EXPECT_EQ(boxThreshold(1), 12);
    EXPECT_EQ(boxThreshold(2), 24);
    EXPECT_EQ(boxThreshold(3), 36);
    // The reward is 1000 times both arguments multiplied together: 3 * 2 * 1000 is 6000.
    EXPECT_EQ(boxReward(1, 1), 1000);
    EXPECT_EQ(boxReward(3, 2), 6000);
    EXPECT_EQ(boxReward(4, 3), 12000);
    // The percentage is of 36 stars and cut down to a whole number: 11 * 100 / 36 is 30.6 and
    // gives 30.
    EXPECT_EQ(starBarPercent(11), 30);
    EXPECT_EQ(starBarPercent(12), 33);
    EXPECT_EQ(starBarPercent(36), 100);
    // Reaching the threshold is enough: box 1 opens at 12 stars, not at 11.
    EXPECT_FALSE(boxReady(11, 1));
    EXPECT_TRUE(boxReady(12, 1));
    EXPECT_FALSE(boxReady(35, 3));
    EXPECT_FLOAT_EQ(boxCell(288), 288 * 0.12f);
    EXPECT_FLOAT_EQ(boxX(100, 10, 2), 130);
    EXPECT_EQ(boxPicture(2, 3), "levelSelect/box2/box_2_3.png");

    // Stars fill in the order middle, left, right, and a rank above three shows no more than all
    // of them.
    const StarsShown none = starsForRank(0), two = starsForRank(2), many = starsForRank(9);
    EXPECT_FALSE(none.middle || none.left || none.right);
    EXPECT_TRUE(two.middle && two.left && !two.right);
    EXPECT_TRUE(many.middle && many.left && many.right);
}

TEST(ProgressionRules, CardPicturesFollowTheTable) {
    // Race picture of the eleven ordinary levels, boss of the twelfth, per topic and stage.
    const int races[5][4] = {
        {51, 52, 53, 54}, {51, 53, 54, 50}, {50, 52, 55, 54}, {50, 53, 54, 54}, {52, 53, 50, 55}};
    // Rows are topics and columns are stages, both shifted down by one from the numbers the
    // functions take.
    const int bosses[5][4] = {{1001, 2001, 3002, 5001},
                              {1001, 3002, 5002, 1003},
                              {1002, 2002, 4001, 5002},
                              {1003, 3001, 5002, 5001},
                              {2003, 3001, 1003, 4002}};
    for (int t = 1; t <= 5; ++t) {
        for (int s = 1; s <= 4; ++s) {
            SCOPED_TRACE(std::to_string(t) + "/" + std::to_string(s));
            EXPECT_EQ(cardPicture(t, 12 * (s - 1) + 1),
                      "eatSnakeImg/snakeNodeFiles" + std::to_string(races[t - 1][s - 1]) + ".png");
            // The first and the eleventh level of a stage stand for its ordinary ones. For stage 2
            // these are levels 13 and 23, and level 24 shows the boss.
            EXPECT_EQ(cardPicture(t, 12 * s - 1),
                      "eatSnakeImg/snakeNodeFiles" + std::to_string(races[t - 1][s - 1]) + ".png");
            EXPECT_EQ(cardPicture(t, 12 * s),
                      "eatSnakeImg/boss/boss_" + std::to_string(bosses[t - 1][s - 1]) + ".png");
        }
    }
    // Here an unknown topic gives no picture at all, unlike the price and the portrait, which fall
    // back to topic 1.
    EXPECT_EQ(cardPicture(0, 5), "");
    EXPECT_EQ(cardPicture(6, 12), "");
}

TEST(ProgressionRules, PanelTexts) {
    EXPECT_EQ(bestTimeText(0), "--");
    // The text is 100 minus the stored value, so 37 reads as 63s; a stored 0 means no time yet.
    EXPECT_EQ(bestTimeText(37), "63s");
    EXPECT_EQ(bestTimeText(100), "0s");
    // A damaged value must not overflow.
    EXPECT_EQ(bestTimeText(INT_MIN), "2147483748s");
    EXPECT_EQ(stageLevelText(24), "2-12");
    EXPECT_EQ(stageLevelText(13), "2-1");
    EXPECT_EQ(stageLevelText(48), "4-12");
    EXPECT_EQ(levelInfoKey(1, 24), "levelInfo1_2_12");
    EXPECT_EQ(levelInfoKey(2, 13), "levelInfo2_2_1");
    // Level 23 is the eleventh of stage 2, yet in topic 2 it shares the key of the stage's first
    // level.
    EXPECT_EQ(levelInfoKey(2, 23), "levelInfo2_2_1");
    EXPECT_EQ(levelInfoKey(9, 1), "levelInfo1_1_1");
}

}  // namespace
}  // namespace game::progression
