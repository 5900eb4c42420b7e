// Tables and formulas of the snake level, checked against the numbers the game is built on.
#include "game/snake/snake_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/game/snake/board_tags.h"

namespace game::snake {
namespace {

using game::testing::kGoldPickupTag;
using game::testing::kSoldierPickupTag;

// Calls the level's lookups and formulas directly, with no scene, store or clock, and compares
// them with fixed numbers. Randomness is passed in, either as a draw function or as a raw draw, so
// both ends of a range can be hit exactly. The SnakeRules cases cover board size, bosses,
// spawning, headings, rewards, missions and story slots; the BoardObjects cases cover the tags by
// which objects on the board are recognised. A change to a table or formula has to be matched by
// the numbers here.
TEST(SnakeRules, BoardGrowsOneColumnPerFiveSkillLevels) {
    struct Case {
        int skill2, columns, cells;
    } cases[] = {{0, 6, 5}, {4, 6, 5}, {5, 7, 6}, {10, 8, 7}, {20, 10, 9}};
    for (const auto& c : cases) {
        float cell = cellWidthFor(480, c.skill2);
        EXPECT_EQ(boardColumns(c.skill2), c.columns) << c.skill2;
        EXPECT_FLOAT_EQ(cell, 480.0f / c.columns);
        // The cell count is one less than the columns: skill 10 gives 8 columns of 60 and a count
        // of 7.
        EXPECT_EQ(boardCellsFor(480, cell), c.cells) << c.skill2;
    }
}

// Values outside 1 to 48 for levels and 1 to 5 for topics fall back to 1, not to the nearest end:
// level 49 becomes 1, not 48.
TEST(SnakeRules, LevelAndTopicOutOfRangePlayTheFirst) {
    EXPECT_EQ(normaliseLevel(49), 1);
    EXPECT_EQ(normaliseLevel(0), 1);
    EXPECT_EQ(normaliseLevel(-7), 1);
    EXPECT_EQ(normaliseLevel(48), 48);
    EXPECT_EQ(normaliseTopic(6), 1);
    EXPECT_EQ(normaliseTopic(0), 1);
    EXPECT_EQ(normaliseTopic(5), 5);
}

TEST(SnakeRules, BossTableAndStrengthRule) {
    EXPECT_EQ(bossFor(1, 1).kind, 1001);
    EXPECT_EQ(bossFor(1, 1).strength, 60);
    EXPECT_EQ(bossFor(1, 4).kind, 5001);
    EXPECT_EQ(bossFor(1, 4).strength, 120);  // the one exception to the doubling
    EXPECT_EQ(bossFor(2, 2).kind, 3002);
    EXPECT_EQ(bossFor(2, 2).strength, 160);
    EXPECT_EQ(bossFor(5, 4).kind, 4002);
    EXPECT_EQ(bossFor(5, 4).strength, 1120);
    EXPECT_EQ(bossFor(3, 3).strength, 400);
    // The last bosses of topics 3 and 4 are brought within what their boards offer.
    EXPECT_EQ(bossFor(3, 4).kind, 5002);
    EXPECT_EQ(bossFor(3, 4).strength, 320);
    EXPECT_EQ(bossFor(4, 4).kind, 5001);
    EXPECT_EQ(bossFor(4, 4).strength, 560);
    // The fourth mission's target must equal the boss's strength, or the level could not be won by
    // beating it. Level 48 is the fourth boss level, as 48 / 12 = 4.
    EXPECT_EQ(missionTargets(3, 48)[4], 320);
    EXPECT_EQ(missionTargets(4, 48)[4], 560);
}

TEST(SnakeRules, EnemyTableAndTiles) {
    EXPECT_EQ(enemyIdFor(1, 1), 51);
    EXPECT_EQ(enemyIdFor(2, 4), 50);
    EXPECT_EQ(enemyIdFor(5, 4), 55);
    EXPECT_STREQ(tileFrameFor(51), "block_white.png");
    EXPECT_STREQ(tileFrameFor(52), "block_green.png");
    EXPECT_STREQ(tileFrameFor(55), "block_skill_on.png");
    EXPECT_EQ(raceOfKind(52), 2);
    EXPECT_EQ(raceOfKind(53), 3);
    EXPECT_EQ(raceOfKind(54), 5);
    EXPECT_EQ(raceOfKind(55), 4);
    EXPECT_EQ(raceOfKind(50), 0);
    EXPECT_EQ(raceOfKind(1001), 1);
    EXPECT_EQ(raceOfKind(5002), 5);
}

TEST(SnakeRules, SpawnCountBandsOnAFreshBoard) {
    // n = 5: up to 1 object 1…4 more, 2 objects 0…2, 3…5 objects 0…1, 6+ none.
    struct Case {
        // The number of new objects is offset plus a draw modulo modulus: with one object on the
        // board, 1 + (0 to 3) gives 1 to 4. A modulus of 0 means no spawn, so no remainder may be
        // taken with it.
        int m, modulus, offset;
    } cases[] = {{0, 4, 1}, {1, 4, 1}, {2, 3, 0}, {3, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    for (const auto& c : cases) {
        auto r = spawnCountRule(c.m, 5);
        EXPECT_EQ(r.modulus, c.modulus) << c.m;
        EXPECT_EQ(r.offset, c.offset) << c.m;
    }
}

TEST(SnakeRules, KindDrawByDifficulty) {
    // These two fixed draws return the lowest and the highest result for a given modulus, which
    // pins the first and last kind of a difficulty band.
    auto first = [](int) { return 0; };
    auto last = [](int m) { return m - 1; };
    EXPECT_EQ(kindForDifficulty(10, 1, first), 3);
    EXPECT_EQ(kindForDifficulty(74, 1, last), 7);
    EXPECT_EQ(kindForDifficulty(75, 1, first), 4);
    // The top of this band rises with the topic, from 18 in topic 1 to 21 in topic 4, which lets
    // the champions in.
    EXPECT_EQ(kindForDifficulty(96, 1, last), 18);
    EXPECT_EQ(kindForDifficulty(96, 2, last), 19);
    EXPECT_EQ(kindForDifficulty(96, 4, last), 21);
    EXPECT_EQ(kindForDifficulty(97, 1, first), 23);
    EXPECT_EQ(kindForDifficulty(98, 1, last), 12);
    EXPECT_EQ(kindForDifficulty(99, 1, first), 14);
    // The first four levels of topic 1 have a fixed kind that serves their single mission: 5 for
    // mission 2, then 3 for mission 3. A result of 0 means no lesson.
    EXPECT_EQ(lessonKind(1, 1), 5);
    EXPECT_EQ(lessonKind(1, 2), 5);
    EXPECT_EQ(lessonKind(1, 3), 3);
    EXPECT_EQ(lessonKind(1, 4), 3);
    EXPECT_EQ(lessonKind(1, 5), 0);
    EXPECT_EQ(lessonKind(2, 1), 0);
}

// The expected values fit draw * count / 2^31, rounded down, with draws of 31 bits. For two
// choices the border is therefore 1 << 30, and the largest draw still stays below the count.
TEST(SnakeRules, ChoiceFromTheDrawsHighBits) {
    constexpr int32_t kTop = 0x7FFFFFFF;
    EXPECT_EQ(choiceFromDraw(0, 2), 0);
    EXPECT_EQ(choiceFromDraw(1, 2), 0);  // the low bit alone does not decide
    EXPECT_EQ(choiceFromDraw((1 << 30) - 1, 2), 0);
    EXPECT_EQ(choiceFromDraw(1 << 30, 2), 1);
    EXPECT_EQ(choiceFromDraw(kTop, 2), 1);
    EXPECT_EQ(choiceFromDraw(kTop, 13), 12);
    // Equal shares: each of 10 gets a tenth of the draws, to one draw.
    for (int i = 0; i < 10; ++i) {
        // Share 1 of 10 begins at 214748364.8, so the rounded-down border still belongs to share 0
        // and the check starts one above it. The shift needs 64 bits, and the last hi is 2^31,
        // which fits int32_t only after the - 1.
        int64_t lo = (int64_t(i) << 31) / 10, hi = (int64_t(i + 1) << 31) / 10;
        EXPECT_EQ(choiceFromDraw(int32_t(lo + 1), 10), i);
        EXPECT_EQ(choiceFromDraw(int32_t(hi - 1), 10), i);
    }
    EXPECT_EQ(choiceFromDraw(5, 0), 0);
}

TEST(SnakeRules, HeadingTables) {
    // Confusion mode 1 turns counter-clockwise, mode 2 clockwise.
    EXPECT_EQ(confusedHeading(kUp, 1), kLeft);
    // Mode 1 runs through the cycle up, left, down, right and back to up; mode 2 runs the other
    // way.
    EXPECT_EQ(confusedHeading(kDown, 1), kRight);
    EXPECT_EQ(confusedHeading(kLeft, 1), kDown);
    EXPECT_EQ(confusedHeading(kRight, 1), kUp);
    EXPECT_EQ(confusedHeading(kUp, 2), kRight);
    EXPECT_EQ(confusedHeading(kLeft, 2), kUp);
    EXPECT_EQ(confusedHeading(kStill, 2), kStill);
    // Four quarter turns come back.
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(turnLeft(turnLeft(turnLeft(turnLeft(h)))), h);
        EXPECT_EQ(turnRight(turnLeft(h)), h);
    }
    EXPECT_EQ(turnLeft(kUp), kLeft);
    EXPECT_EQ(turnRight(kUp), kRight);
}

TEST(SnakeRules, FightCostAndGold) {
    EXPECT_EQ(enemyCost(20, 0), 20);
    EXPECT_EQ(enemyCost(20, 4), 24);
    // A 9 adds 9 percent and a last argument of 1 adds 30 more, rounded down: 10 becomes 10.9 and
    // so 10, or 13.9 and so 13.
    EXPECT_EQ(goldGain(10, 9, 2), 10);
    EXPECT_EQ(goldGain(10, 9, 1), 13);
    EXPECT_EQ(goldGain(100, 9, 2), 109);
    EXPECT_EQ(goldGain(100, 9, 1), 139);
    EXPECT_FLOAT_EQ(attackFor(4, 1), 0.1f);
    EXPECT_FLOAT_EQ(attackFor(0, 4), 0.2f);
    EXPECT_EQ(pointsPerSegment(0), 10);
}

TEST(SnakeRules, MissionTargets) {
    struct Case {
        int topic, level, t1, t2, t3, t4;
    } cases[] = {
        {1, 5, 18, 36, 18, 0}, {2, 13, 30, 50, 30, 0}, {1, 1, 0, 20, 0, 0},
        {1, 2, 0, 30, 0, 0},   {1, 3, 0, 0, 20, 0},    {1, 4, 0, 0, 30, 0},
        {2, 24, 0, 0, 0, 160}, {1, 48, 0, 0, 0, 120},  {1, 12, 0, 0, 0, 60},
    };
    for (const auto& c : cases) {
        auto t = missionTargets(c.topic, c.level);
        EXPECT_EQ(t[1], c.t1) << c.topic << "/" << c.level;
        EXPECT_EQ(t[2], c.t2) << c.topic << "/" << c.level;
        EXPECT_EQ(t[3], c.t3) << c.topic << "/" << c.level;
        EXPECT_EQ(t[4], c.t4) << c.topic << "/" << c.level;
    }
}

// The lookup returns an index into plotSlots, or -1 for no opening, so the result is checked
// before it is used as an index. A step number holds topic, level and step: 10501 is topic 1,
// level 5, step 1. Unused slots have 0 as first.
TEST(SnakeRules, OpeningPlotOnlyOnTheFrontierLevel) {
    EXPECT_EQ(plotSlots()[0].first, 10101);
    int filled = 0;
    for (const auto& s : plotSlots()) filled += s.first != 0 ? 1 : 0;
    EXPECT_EQ(filled, 64);
    int slot = openingPlotSlot(1, 1, 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(plotSlots()[slot].first, 10101);
    EXPECT_EQ(openingPlotSlot(1, 1, 5), -1);  // replaying level 1 with frontier 5
    // Level 5's opening (10501) is found, its won-level plot (10551) is not an opening.
    slot = openingPlotSlot(1, 5, 5);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(plotSlots()[slot].first, 10501);
    EXPECT_EQ(openingPlotSlot(1, 2, 2), -1);
    // Topic 5 level 48 has only a won-level plot.
    EXPECT_EQ(openingPlotSlot(5, 48, 48), -1);
}

TEST(BoardObjects, FightsAreTheEnemySoldiersChampionsAndBosses) {
    // The sweep includes tags between the groups, so a range that is too wide fails as well. From
    // 10091 up every tag in the sweep counts as a boss, whether or not such a boss exists.
    for (int tag = 9000; tag <= 15000; ++tag) {
        bool enemy = (tag >= 9140 && tag <= 9145) || (tag >= 9109 && tag <= 9111);
        bool boss = tag >= 10091;
        EXPECT_EQ(isEnemyTag(tag), enemy) << tag;
        EXPECT_EQ(isBossTag(tag), boss) << tag;
        EXPECT_EQ(isFoeTag(tag), enemy || boss) << tag;
    }
    EXPECT_FALSE(isFoeTag(-1));  // already leaving
    EXPECT_EQ(boardKindOfTag(-1), nullptr);
}

TEST(BoardObjects, PickupsGiveTheirAmountAndOnlyBossesStay) {
    struct Case {
        int tag;
        Effect effect;
        int amount;
    } cases[] = {
        {kSoldierPickupTag, Effect::Soldiers, 10},
        {9094, Effect::Soldiers, 30},
        {kGoldPickupTag, Effect::Gold, 10},
        {9096, Effect::Gold, 30},
        {9113, Effect::Gold, 100},
        {9099, Effect::Trap, 0},
        {9100, Effect::SpeedUp, 0},
        {9101, Effect::Faint, 0},
        {9102, Effect::Confusion, 0},
        {9104, Effect::Hide, 0},
        {9105, Effect::TurnLeft, 0},
        {9106, Effect::TurnRight, 0},
        {9107, Effect::AddTime, 0},
        {9108, Effect::SubTime, 0},
        {9103, Effect::None, 0},
        {9112, Effect::None, 0},
    };
    for (const auto& c : cases) {
        const BoardKind* row = boardKindOfTag(c.tag);
        ASSERT_NE(row, nullptr) << c.tag;
        EXPECT_EQ(row->effect, c.effect) << c.tag;
        EXPECT_EQ(row->amount, c.amount) << c.tag;
        // Tag and kind must lead back to each other, also for rows without an effect such as 9103
        // and 9112.
        EXPECT_EQ(tagOfKind(row->kind), c.tag);
    }
    EXPECT_TRUE(expires(3));
    EXPECT_TRUE(expires(55));
    EXPECT_FALSE(expires(1001));
    EXPECT_FALSE(expires(5002));
    // The two stage-enemy draws: 7 + x % 7 and 20 + x % 20.
    EXPECT_EQ(boardKind(7)->amount, 7);
    EXPECT_EQ(boardKind(7)->spread, 7);
    EXPECT_EQ(boardKind(8)->amount, 20);
    EXPECT_EQ(boardKind(8)->spread, 20);
}

}  // namespace
}  // namespace game::snake
