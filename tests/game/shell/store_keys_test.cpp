// Stored-settings keys: formatting, level numbering, fresh-install defaults and saturating sums.
#include "game/shell/store_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/game/shell/shell_fixture.h"

namespace game::testing {
namespace {

// Checks the text of the settings keys, the arithmetic around them and the accessors that use
// them. Key builders turn numbers into strings, and a Store reads and writes the director's
// current settings through those strings. The plain tests need no engine, while the fixture tests
// start from an empty store. Handles share their data: a value written through one store() call is
// read back through the next. The key texts are written out in full because saved progress is
// found by them, so changing one would hide what players have stored.
TEST(StoreKeys, FormatEveryPatternWithItsNumbersInOrder) {
    // Most rows use different numbers in each place, so swapped arguments show up. The order
    // differs between builders: levelFinish(1, 3, 2, 5) is game, topic, stage, level, while res(2,
    // 1) takes the resource first and then the game.
    struct Case {
        std::string built, expected;
    } cases[] = {
        {keys::levelFinish(1, 3, 2, 5), "islevelFinish_Game1_Topic3_Stage2_Level5"},
        {keys::levelRank(1, 3, 2, 5), "levelRank1_3_2_5"},
        {keys::levelTime(1, 3, 2, 5), "levelTime1_3_2_5"},
        {keys::res(2, 1), "Res2_Game1"},
        {keys::skillLevel(1, 2, 4), "item1Level_Game1_Topic2_Skill4"},
        {keys::skillLevelTemp(1, 2, 4), "item1Level_Game1_Topic2_Skill4_temp"},
        {keys::levelNumPlay(1, 5), "Game1_Topic5_LevelNum_Play"},
        {keys::levelStart(1, 1), "LevelStart_1_1"},
        {keys::record(2, 1, 4, 3, 12), "Record2_Game1_Topic4_Stage3_Level12"},
        {keys::checkedRewardLevel(1, 2, 1, 7), "isCheckedRewardLevel_Game1_Topic2_Stage1_Level7"},
        {keys::addRewardLevel(1, 2, 1, 7), "isAddRewardLevel_Game1_Topic2_Stage1_Level7"},
        {keys::levelChecked(48), "level_48_checked"},
        {keys::topicSealed(5), "isTopicSealed_5"},
        {keys::rewardBox(4, 3, 2), "rewardBox_4_3_2"},
        // Out-of-range numbers are written as they are, in plain decimal.
        {keys::levelChecked(49), "level_49_checked"},
        {keys::res(0, 1), "Res0_Game1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(StoreKeys, LevelNumbersSplitIntoStageAndLevelAndBack) {
    struct Case {
        // Levels count from 1 with 12 to a stage, so the split works on L - 1. For 12, 11 / 12
        // gives stage 1 and 11 % 12 + 1 gives level 12; for 13 the results are stage 2 and level
        // 1. The way back is (stage - 1) × 12 + level, so stage 4, level 11 is 47.
        int L, stage, level;
    } cases[] = {{1, 1, 1},  {11, 1, 11}, {12, 1, 12}, {13, 2, 1}, {24, 2, 12},
                 {25, 3, 1}, {36, 3, 12}, {47, 4, 11}, {48, 4, 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(stageOfLevel(c.L), c.stage) << c.L;
        EXPECT_EQ(levelInStage(c.L), c.level) << c.L;
        EXPECT_EQ(levelNumber(c.stage, c.level), c.L) << c.L;
    }
}

TEST(StoreKeys, SaturatingAddStaysInsideTheIntRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(saturatingAdd(100, 6000), 6100);
    EXPECT_EQ(saturatingAdd(-50, 20), -30);
    EXPECT_EQ(saturatingAdd(kMax - 1, 5), kMax);
    EXPECT_EQ(saturatingAdd(kMin + 1, -5), kMin);
    // The amount is 64 bits wide and must be clamped after adding, not narrowed before. Cut to 32
    // bits, kHuge would become -1 and the sum would be -1 instead of kMax.
    EXPECT_EQ(saturatingAdd(0, kHuge), kMax);
    EXPECT_EQ(saturatingAdd(kMin, kHuge), kMax);
    EXPECT_EQ(saturatingAdd(kMax, -kHuge), kMin);
}

using StoreTest = ShellTest;

// Reads each kind of value once on an empty store. Topics start sealed, topic 1 included, and
// levels start at 1 while skills and resources start at 0.
TEST_F(StoreTest, FreshInstallReadsTheDefaultsAndCreatesNoKey) {
    Store s = store();
    EXPECT_TRUE(s.soundEffect());
    EXPECT_TRUE(s.isEng());
    EXPECT_EQ(s.textFolder(), "plist/eng/");
    EXPECT_EQ(s.topicID(), 1);
    for (int t = 1; t <= 5; ++t) {
        EXPECT_TRUE(s.isTopicSealed(t)) << t;
        EXPECT_EQ(s.levelStart(t), 1) << t;
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(s.skillLevel(t, k), 0);
    }
    EXPECT_FALSE(s.isLevelFinished(1, 1, 1));
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(s.resource(i), 0);
    // Defaults are returned without being saved, so the store can still tell a value never set
    // from one set to its default.
    EXPECT_TRUE(director->getSettings()->getAll().empty());
}

// Writes with the full keys and reads with the short accessors, which leave out the game number
// and mean game 1. Thus levelStart(4) reads the key of levelStart(1, 4).
TEST_F(StoreTest, AccessorsReadWhatWasStored) {
    Store s = store();
    s.setBool(keys::kIsEng, false);
    s.setBool(keys::kSoundEffect, false);
    s.setInt(keys::kTopicID, 3);
    s.setBool(keys::topicSealed(2), false);
    s.setInt(keys::levelStart(1, 4), 17);
    s.setBool(keys::levelFinish(1, 4, 2, 5), true);
    s.setInt(keys::skillLevel(1, 4, 2), 7);
    EXPECT_FALSE(s.isEng());
    EXPECT_EQ(s.textFolder(), "plist/chn/");
    EXPECT_FALSE(s.soundEffect());
    EXPECT_EQ(s.topicID(), 3);
    EXPECT_FALSE(s.isTopicSealed(2));
    // Topic 3 was not touched and keeps its default, so opening one topic leaves the others
    // sealed.
    EXPECT_TRUE(s.isTopicSealed(3));
    EXPECT_EQ(s.levelStart(4), 17);
    EXPECT_TRUE(s.isLevelFinished(4, 2, 5));
    EXPECT_EQ(s.skillLevel(4, 2), 7);
}

TEST_F(StoreTest, AddResourceBanksIntoTheResourceKeyAndSaturates) {
    Store s = store();
    // Claiming box 2 of stage 3: 3 × 1000 × 2.
    s.addResource(1, 3 * 1000 * 2);
    // The key is spelled out and the default is -1, so this fails if the amount went to another
    // key or was not stored.
    EXPECT_EQ(s.getInt("Res1_Game1", -1), 6000);
    s.setInt(keys::res(2, 1), std::numeric_limits<int32_t>::max() - 10);
    // The true sum is 90 above the largest int. Wrapping round would leave the player with a
    // negative amount.
    s.addResource(2, 100);
    EXPECT_EQ(s.resource(2), std::numeric_limits<int32_t>::max());
    // A negative stored amount is used unchanged.
    s.setInt(keys::res(1, 1), -500);
    s.addResource(1, 200);
    EXPECT_EQ(s.resource(1), -300);
    // Another game's resources have keys of their own.
    s.addResource(1, 40, GameID(2));
    EXPECT_EQ(s.getInt("Res1_Game2", -1), 40);
    EXPECT_EQ(s.resource(1), -300);
}

// The two store() calls make separate handles, so the value can only survive if the first one left
// a store with the director.
TEST_F(StoreTest, CurrentWithoutAStoreKeepsValuesInMemory) {
    director->setSettings(nullptr);
    store().setInt(keys::kTopicID, 4);
    EXPECT_EQ(store().topicID(), 4);
    ASSERT_NE(director->getSettings(), nullptr);
}

}  // namespace
}  // namespace game::testing
