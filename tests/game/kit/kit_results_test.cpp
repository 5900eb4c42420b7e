// The level end through a screen that owns a kit: banking, frontier, ranks, board buttons.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl_program.h"
#include "engine/store/settings.h"
#include "game/kit/key_focus.h"
#include "tests/game/kit/kit_fixture.h"

namespace game::testing {
namespace {

using T = TorvinFunc;

// Plays the end of a level against a real store and checks what is saved and what the board
// offers. playLevel stands in for the level scene: it stores the level number, builds the resource
// bar and sets the earnings. end then calls gameOver, which banks, updates the best values and
// lays a colour layer over the kit. Tests reach that board through overlay and item and answer it
// by callback, tap or key. Stored values are seeded before playLevel, and playLevel comes before
// end, because a kit without its bar banks nothing.
class KitResultsTest : public KitTest {
  protected:
    // The level scene's part: its bar, the level it stored at start and what it earned.
    void playLevel(int topic, int levelNumber, int gold, int soldiers) {
        // Level numbers run through a whole topic with twelve levels to a stage: 14 is stage 2,
        // level 2, and 31 is stage 3, level 7. The store's keys use the pair, not the running
        // number.
        int stage = stageOfLevel(levelNumber), level = levelInStage(levelNumber);
        store().setInt(keys::kPlayLevelNum, levelNumber);
        kit->showScoreWithUserDefault(2, H * 0.95f, kGameSnake, topic, stage, level, T::sideMiddle,
                                      false, false, "eatSnakeImg/res");
        // Indices 1 and 2 match the two kinds on the bar, and the same indices name the stored
        // amounts they are banked into.
        kit->setEarnedAmount(1, gold);
        kit->setEarnedAmount(2, soldiers);
    }
    // Takes the running number like playLevel; both calls need the same one, or the bar and the
    // end would speak of different levels.
    void end(T::overType type, int topic, int levelNumber, int score) {
        kit->gameOver(type, kGameSnake, topic, stageOfLevel(levelNumber), levelInStage(levelNumber),
                      score, 100, "eatSnakeImg/res");
    }
    // The board is the kit's first colour layer. Null until a level has ended, so tests of a loss
    // assert on it before they use it.
    engine::LayerColor* overlay() const {
        for (const auto& c : kit->getChildren())
            if (auto* l = dynamic_cast<engine::LayerColor*>(c.get())) return l;
        return nullptr;
    }
    // Skips sprites that are not inside a button and takes the first that is; null when there is
    // none.
    engine::MenuItem* item(const std::string& picture) const {
        for (engine::Node* n : find(picture))
            if (auto* i = dynamic_cast<engine::MenuItem*>(n->getParent())) return i;
        return nullptr;
    }
};

// What one outcome changes: banked earnings, the finish flag, the record of held amounts, and the
// sound, null for none. The type is an int so that a number outside the enum can be passed.
struct EndCase {
    int type;
    bool banks, finishes, records;
    const char* sound;
};
using LevelEndTest = sltest::WithCases<KitResultsTest, EndCase>;

// Level 14 of topic 2 is saved under stage 2, level 2. When the outcome banks, 500 + 30 gives 530
// and 40 + 7 gives 47.
TEST_P(LevelEndTest, OnlyAWinOrATableLossBanksTheEarnedResources) {
    const EndCase& c = GetParam();
    store().setInt(keys::res(1, 1), 500);
    store().setInt(keys::res(2, 1), 40);
    playLevel(2, 14, 30, 7);
    end(T::overType(c.type), 2, 14, 60);
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), c.banks ? 530 : 500);
    EXPECT_EQ(store().getInt(keys::res(2, 1), 0), c.banks ? 47 : 40);
    EXPECT_EQ(store().getBool(keys::levelFinish(1, 2, 2, 2), false), c.finishes);
    // The record is 500 even where 530 is banked: it takes the amount held before the level's
    // earnings are added.
    EXPECT_EQ(store().getInt(keys::record(1, 1, 2, 2, 2), 0), c.records ? 500 : 0);
    // Both sounds are summed, so playing the wrong one, or both, fails as surely as playing none.
    EXPECT_EQ(countEffects("ResAudio/eff_gameover.wav") + countEffects("ResAudio/eff_gamewin.mp3"),
              c.sound ? 1 : 0);
    // A null sound must not reach countEffects; the sum above has already shown that nothing
    // played.
    if (c.sound) {
        EXPECT_EQ(countEffects(c.sound), 1);
    }
    EXPECT_TRUE(logged("type==" + std::to_string(c.type)));
}

// 7 is none of the named outcomes: it is logged like the others but saves nothing and plays
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LevelEndTest,
    ::testing::Values(EndCase{T::overTime, false, false, false, "ResAudio/eff_gameover.wav"},
                      EndCase{T::overGame, false, false, false, "ResAudio/eff_gameover.wav"},
                      EndCase{T::overLoseTable, true, false, true, "ResAudio/eff_gameover.wav"},
                      EndCase{T::overWin, true, true, true, "ResAudio/eff_gamewin.mp3"},
                      EndCase{7, false, false, false, nullptr}));

// 2147483600 + 100 is past the largest 32-bit int, so the sum stops at 2147483647. A plain
// addition would overflow and could turn a rich player's amount negative.
TEST_F(KitResultsTest, BankingSaturatesAtTheIntRange) {
    store().setInt(keys::res(1, 1), 2147483600);
    playLevel(1, 3, 100, 0);
    end(T::overWin, 1, 3, 50);
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 2147483647);
}

// playLevel is left out so that no bar exists, hence the level number is stored by hand. The 99
// earned are not banked, but the win itself still counts and sets the finish flag.
TEST_F(KitResultsTest, AKitWithoutABarBanksNothing) {
    store().setInt(keys::res(1, 1), 10);
    store().setInt(keys::kPlayLevelNum, 4);
    kit->setEarnedAmount(1, 99);
    end(T::overWin, 1, 4, 50);
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 10);
    EXPECT_TRUE(store().getBool(keys::levelFinish(1, 1, 1, 4), false));
}

// The level played, the next-level key and the frontier as stored before the win, and the frontier
// expected after it.
struct FrontierCase {
    int played, staleNext, storedFrontier, frontier;
};
using FrontierTest = sltest::WithCases<KitResultsTest, FrontierCase>;

// The frontier follows the level really played and never the next-level key, which can be left
// over from an earlier visit to the topic.
TEST_P(FrontierTest, FrontierInTheNormalFlowAndWithAStaleNextLevelKey) {
    const FrontierCase& c = GetParam();
    store().setInt(keys::levelNumPlay(1, 3), c.staleNext);
    store().setInt(keys::levelStart(1, 3), c.storedFrontier);
    playLevel(3, c.played, 0, 0);
    end(T::overWin, 3, c.played, 80);
    EXPECT_EQ(store().getInt(keys::levelStart(1, 3), 0), c.frontier);
}

// Winning 47 moves the frontier to 48, and winning 48, the last level, wraps it to 1. A replay of
// 5 leaves 31 alone. Winning 9 at frontier 9 gives 10, although the next-level key says 30.
INSTANTIATE_TEST_SUITE_P(Levels, FrontierTest,
                         ::testing::Values(FrontierCase{47, 47, 47, 48},
                                           FrontierCase{48, 48, 48, 1},
                                           // a card of the atlas replays level 5; the key still
                                           // says 30
                                           FrontierCase{5, 30, 31, 31},
                                           // a card starts level 9 while the stale key would
                                           // skip to 31
                                           FrontierCase{9, 30, 9, 10}));

using LastLevelTest = sltest::WithCases<KitResultsTest, bool>;

// The win first stores 1 as the next level, since 48 is the last. The answer then overwrites it:
// next stores 49, one past the end, and replay puts 48 back.
TEST_P(LastLevelTest, ReplayStores48AndNextStores49) {
    const bool next = GetParam();
    playLevel(1, 48, 0, 0);
    end(T::overWin, 1, 48, 95);
    EXPECT_EQ(store().getInt(keys::levelNumPlay(1, 1), 0), 1);
    EXPECT_TRUE(logged("level_num==48"));
    if (next)
        kit->nextItemCallback(nullptr);
    else
        kit->restartItemCallback(nullptr);
    EXPECT_EQ(store().getInt(keys::levelNumPlay(1, 1), 0), next ? 49 : 48);
    EXPECT_EQ(store().getBool(keys::kIsFromNextLevel, false), next);
    // The board takes one answer: the other button pressed during the change does nothing.
    if (next)
        kit->restartItemCallback(nullptr);
    else
        kit->nextItemCallback(nullptr);
    // The first answer stands: neither the level number nor the flag may change once a button has
    // been taken.
    EXPECT_EQ(store().getInt(keys::levelNumPlay(1, 1), 0), next ? 49 : 48);
    EXPECT_EQ(store().getBool(keys::kIsFromNextLevel, false), next);
}

INSTANTIATE_TEST_SUITE_P(NextOrReplay, LastLevelTest, ::testing::Bool());

// A store that notes which keys were written inside a batch.
class BatchNotingSettings : public engine::MemorySettings {
  public:
    // Each write is noted and then passed to the base class, so later reads still find the value.
    // Bool and integer writes are the kinds noted here.
    void setBoolForKey(const std::string& key, bool value) override {
        note(key);
        MemorySettings::setBoolForKey(key, value);
    }
    void setIntegerForKey(const std::string& key, int32_t value) override {
        note(key);
        MemorySettings::setIntegerForKey(key, value);
    }
    // A depth and not a flag, so that a batch opened inside another would not end the outer one
    // early.
    void beginBatch() override { ++depth; }
    void endBatch() override {
        --depth;
        // Counts each end, nested ones too, so a count of 1 proves one single batch.
        ++batches;
    }
    // The sets can overlap: a key written in the batch and again later is in both, and the last
    // check of the win test allows just that.
    std::set<std::string> inBatch, outside;
    int batches = 0;

  private:
    void note(const std::string& key) { (depth > 0 ? inBatch : outside).insert(key); }
    int depth = 0;
};

// A restart must never see part of a win (the frontier ahead of its finish flag).
TEST_F(KitResultsTest, EveryWriteOfAWinGoesInOneBatch) {
    auto owned = std::make_unique<BatchNotingSettings>();
    // The director takes ownership below, so this plain pointer is kept to read the notes; it is
    // good for as long as the director keeps these settings.
    BatchNotingSettings* noted = owned.get();
    // Swapped in before the first write, so that the seeded amounts and the level's own writes
    // land in the store under test.
    director->setSettings(std::move(owned));
    store().setInt(keys::res(1, 1), 500);
    playLevel(2, 14, 30, 7);
    // Drops the writes of the setup, which were made outside a batch. The batch count is not
    // reset, so the setup must not have opened one.
    noted->outside.clear();
    end(T::overWin, 2, 14, 90);
    EXPECT_EQ(noted->batches, 1);
    // These are all the kinds of key a win touches here: two amounts, a record, the finish flag,
    // the frontier, the best score and the stars.
    for (const std::string& key : {keys::res(1, 1), keys::res(2, 1), keys::record(1, 1, 2, 2, 2),
                                   keys::levelFinish(1, 2, 2, 2), keys::levelStart(1, 2),
                                   keys::levelTime(1, 2, 2, 2), keys::levelRank(1, 2, 2, 2)}) {
        EXPECT_TRUE(noted->inBatch.count(key)) << key;
    }
    // What the results board writes afterwards only repeats what the batch stored.
    for (const std::string& key : noted->outside) EXPECT_TRUE(noted->inBatch.count(key)) << key;
}

// The best score stored before, the new score, the number of the rank picture and how many
// variants that picture has.
struct RankCase {
    int stored, score, rank, variants;
};
using RankTest = sltest::WithCases<KitResultsTest, RankCase>;

// The best score is seeded first, as gameOver compares against it. A score equal to the best is
// not a record, and a lower one leaves the stored value as it was.
TEST_P(RankTest, RankPictureAndStoredBestScore) {
    const RankCase& c = GetParam();
    store().setInt(keys::levelTime(1, 1, 1, 6), c.stored);
    playLevel(1, 6, 0, 0);
    end(T::overWin, 1, 6, c.score);  // not above the best: no new record
    EXPECT_TRUE(find("Rank/newRecord.png").empty());
    // Which variant appears is not fixed, so the hits of all variants are added up: exactly one of
    // rank3_1 and rank3_2 must show for rank 3.
    size_t shown = 0;
    for (int v = 1; v <= c.variants; ++v)
        shown +=
            find("Rank/rank" + std::to_string(c.rank) + "_" + std::to_string(v) + ".png").size();
    EXPECT_EQ(shown, 1u);
    EXPECT_EQ(store().getInt(keys::levelTime(1, 1, 1, 6), 0), c.stored);
    EXPECT_TRUE(logged("gameID==1==1==1==6"));
}

// 60 against 60 tests the tie and gives rank 3; 75 against 90 tests a worse run, which still shows
// the rank of its own score, 4.
INSTANTIATE_TEST_SUITE_P(Scores, RankTest,
                         ::testing::Values(RankCase{60, 60, 3, 2}, RankCase{90, 75, 4, 4}));

TEST_F(KitResultsTest, ABetterScoreIsANewRecord) {
    store().setInt(keys::levelTime(1, 1, 1, 6), 60);
    playLevel(1, 6, 0, 0);
    end(T::overWin, 1, 6, 75);
    // The stars and the record picture come in over time; at 1.5 s all of them are in place.
    seconds(1.5);
    EXPECT_EQ(find("levelSelect/star.png").size(), 3u);
    ASSERT_EQ(find("Rank/newRecord.png").size(), 1u);
    EXPECT_FLOAT_EQ(find("Rank/newRecord.png")[0]->getBoundingBox().size.width, W / 5);
    EXPECT_EQ(store().getInt(keys::levelTime(1, 1, 1, 6), 0), 75);
}

// The score, the stars stored before, the stars this run shows and the stars stored after it,
// which is the larger of the two.
struct StarCase {
    int score, stored, starSprites, after;
};
using StarsTest = sltest::WithCases<KitResultsTest, StarCase>;

TEST_P(StarsTest, StarsLandAndNeverLowerTheStoredBest) {
    const StarCase& c = GetParam();
    store().setInt(keys::levelRank(1, 4, 3, 7), c.stored);
    playLevel(4, 31, 0, 0);
    end(T::overWin, 4, 31, c.score);
    seconds(1.5);
    EXPECT_EQ(int(find("levelSelect/star.png").size()), c.starSprites);
    EXPECT_EQ(store().getInt(keys::levelRank(1, 4, 3, 7), 0), c.after);
    // The second and third star have tags of their own, so each must exist exactly when the score
    // earned it.
    EXPECT_EQ(childrenWithTag(T::kTagStar2), c.starSprites >= 2 ? 1 : 0);
    EXPECT_EQ(childrenWithTag(T::kTagStar3), c.starSprites >= 3 ? 1 : 0);
    // Every star ends a fifth of the screen wide, and the shaken kit is back in place.
    for (engine::Node* star : find("levelSelect/star.png"))
        EXPECT_NEAR(star->getBoundingBox().size.width, W / 5, 0.5);
    EXPECT_EQ(kit->getPosition(), engine::Vec2(0, 0));
}

// A score of 10 earns one star, 40 two and 95 three. In the last case the board shows one star
// while the stored three stay.
INSTANTIATE_TEST_SUITE_P(Scores, StarsTest,
                         ::testing::Values(StarCase{10, 0, 1, 1}, StarCase{40, 1, 2, 2},
                                           StarCase{95, 2, 3, 3}, StarCase{10, 3, 1, 3}));

// Each kind is compared on its own: 300 held beats the record of 250, while 5 held leaves the
// record of 9. No earnings are set, so banking does not change the amounts.
TEST_F(KitResultsTest, RecordsKeepTheLargestHeldAmount) {
    store().setInt(keys::res(1, 1), 300);
    store().setInt(keys::res(2, 1), 5);
    store().setInt(keys::record(1, 1, 1, 1, 2), 250);
    store().setInt(keys::record(2, 1, 1, 1, 2), 9);
    playLevel(1, 2, 0, 0);
    end(T::overLoseTable, 1, 2, 0);
    EXPECT_EQ(store().getInt(keys::record(1, 1, 1, 1, 2), 0), 300);
    EXPECT_EQ(store().getInt(keys::record(2, 1, 1, 1, 2), 0), 9);
}

using LossTest = sltest::WithCases<KitResultsTest, int>;

// The layer holds two listeners after a loss, and the first tap removes both, so a further tap or
// key has nothing left to start a second replay. The tap is near a corner to show that no button
// is needed.
TEST_P(LossTest, AfterALossATapAnywhereReplaysOnce) {
    playLevel(1, 5, 0, 0);
    end(T::overType(GetParam()), 1, 5, 10);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(overlay()), 2u);  // tap, keys
    tap(engine::Vec2(5, 5));
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(overlay()), 0u);
}

TEST_P(LossTest, AfterALossEnterReplaysOnceAsATapDoes) {
    playLevel(1, 5, 0, 0);
    end(T::overType(GetParam()), 1, 5, 10);
    ASSERT_NE(overlay(), nullptr);
    // A key that does not confirm must leave both listeners in place, or the player could no
    // longer answer the board.
    releaseKey(engine::KeyCode::Up);  // not a confirm key
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(overlay()), 2u);
    releaseKey(engine::KeyCode::Enter);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(overlay()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Losses, LossTest,
                         ::testing::Values(int(T::overTime), int(T::overGame),
                                           int(T::overLoseTable)));

// A loss draws the board through the grey shader and shows no stars. The middle picture goes with
// the outcome, here the one for time running out.
TEST_F(KitResultsTest, TheLoseBoardIsGreyWithItsPicture) {
    playLevel(1, 5, 0, 0);
    end(T::overTime, 1, 5, 0);
    auto boards = find("OverLayer/board.png");
    ASSERT_EQ(boards.size(), 1u);
    auto* board = static_cast<engine::Sprite*>(boards[0]);
    ASSERT_NE(board->getGLProgram(), nullptr);
    EXPECT_EQ(board->getGLProgram()->getKind(), engine::GLProgram::Kind::Grey);
    EXPECT_EQ(find("OverLayer/timeOverImg.png").size(), 1u);
    EXPECT_EQ(find("OverLayer/t_lose_eng.png").size(), 1u);
    EXPECT_EQ(find("OverLayer/goontextE.png").size(), 1u);
    EXPECT_TRUE(find("levelSelect/star.png").empty());
}

TEST_F(KitResultsTest, WithEnglishOffTheBoardUsesThePlainPictures) {
    // Set before the level ends, since the board's pictures are chosen while it is built.
    store().setBool(keys::kIsEng, false);
    playLevel(1, 5, 0, 0);
    end(T::overLoseTable, 1, 5, 0);
    EXPECT_EQ(find("OverLayer/t_lose.png").size(), 1u);
    EXPECT_EQ(find("OverLayer/goontext.png").size(), 1u);
    EXPECT_TRUE(find("OverLayer/t_lose_eng.png").empty());
}

// Unlike a loss, a win puts no listener on the layer, so a tap beside the buttons cannot skip the
// results.
TEST_F(KitResultsTest, TheWinBoardHasSwappingButtonsAndIgnoresOtherTaps) {
    playLevel(1, 5, 12, 3);
    end(T::overWin, 1, 5, 80);
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(overlay()), 0u);
    engine::MenuItem* next = item("OverLayer/next.png");
    engine::MenuItem* replay = item("OverLayer/replay.png");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(replay, nullptr);
    // The buttons start unseen and in each other's place: next fades in from W / 3 and lands at 2W
    // / 3, while replay ends at W / 3. By 2.1 s both are at rest.
    EXPECT_EQ(next->getOpacity(), 0);
    EXPECT_FLOAT_EQ(next->getPositionX(), W / 3);
    seconds(2.1);
    EXPECT_EQ(next->getOpacity(), 200);
    EXPECT_NEAR(next->getPositionX(), 2 * W / 3, 0.01);
    EXPECT_NEAR(replay->getPositionX(), W / 3, 0.01);
    EXPECT_NEAR(next->getPositionY(), H / 10, 0.01);
    tap(engine::Vec2(W / 2, H - 5));
    frames(2);
    EXPECT_FALSE(store().getBool(keys::kIsFromNextLevel, false));
    EXPECT_EQ(find("OverLayer/t_win_eng.png").size(), 1u);
}

TEST_F(KitResultsTest, TheKeysMoveBetweenNextAndReplayAndPressTheFocusedOne) {
    playLevel(1, 5, 12, 3);
    end(T::overWin, 1, 5, 80);
    // The keys move by position on the screen, so the buttons have to land first: only then is
    // replay to the left of next.
    seconds(2.1);
    engine::MenuItem* next = item("OverLayer/next.png");
    engine::MenuItem* replay = item("OverLayer/replay.png");
    KeyFocus& focus = kit->keyFocus();
    // No focus is shown until a direction key is used, and the first such key lands on next, the
    // main button.
    EXPECT_FALSE(focus.isShown());
    releaseKey(engine::KeyCode::Down);
    EXPECT_EQ(focus.getFocused(), next);
    releaseKey(engine::KeyCode::Left);
    EXPECT_EQ(focus.getFocused(), replay);
    releaseKey(engine::KeyCode::Enter);
    frames(2);
    EXPECT_FALSE(store().getBool(keys::kIsFromNextLevel, false)) << "replay, not next";
    EXPECT_EQ(store().getInt(keys::levelNumPlay(1, 1), 0), 5) << "the same level again";
}

// The board's buttons jump to each other's place as it comes in: the glow goes with the
// focused one and comes to rest on it.
TEST_F(KitResultsTest, TheGlowFollowsTheFocusedButtonAsItJumpsIntoPlace) {
    playLevel(1, 5, 12, 3);
    end(T::overWin, 1, 5, 80);
    // One frame so that the board is in the running scene before keys are sent, but still before
    // the buttons jump.
    frames(1);
    engine::MenuItem* next = item("OverLayer/next.png");
    ASSERT_NE(next, nullptr);
    KeyFocus& focus = kit->keyFocus();
    releaseKey(engine::KeyCode::Down);
    ASSERT_EQ(focus.getFocused(), next);
    // The glow and the buttons have different parents, so their centres are compared in world
    // space.
    auto centre = [](engine::Node* n) {
        const engine::Rect r = n->getNodeToWorldTransform().boundsOf(n->getContentSize());
        return engine::Vec2(r.getMidX(), r.getMidY());
    };
    engine::Node* glow = focus.getChildByTag(KeyFocus::kTagGlow);
    ASSERT_NE(glow, nullptr);
    // Kept from before the jump for the last check: a button that never moved would let the glow
    // match it without following anything.
    const engine::Vec2 start = centre(next);
    // The waits add up, so the glow is compared at 0, 1.5 and 2.5 s after the key.
    for (double wait : {0.0, 1.5, 1.0}) {  // before the jump, in the air, at rest
        SCOPED_TRACE(wait);
        seconds(wait);
        EXPECT_NEAR(centre(glow).x, centre(next).x, 0.5f);
        EXPECT_NEAR(centre(glow).y, centre(next).y, 0.5f);
    }
    EXPECT_GT(std::fabs(centre(next).x - start.x), 10) << "the button did not move";
}

// On the desktop Enter or Space is the board's main button; other keys do nothing.
struct NextKeyCase {
    // Gives the case its readable name through sltest::caseName.
    const char* name;
    engine::KeyCode key;
};
using NextKeyTest = sltest::WithCases<KitResultsTest, NextKeyCase>;

// P and Up are sent first and must not start the next level, and Up must not move the main button
// away from next. The chosen key then stores level 6, and its second release does not raise it to
// 7.
TEST_P(NextKeyTest, OnTheWinBoardPressesNext) {
    const engine::KeyCode key = GetParam().key;
    playLevel(1, 5, 12, 3);
    end(T::overWin, 1, 5, 80);
    releaseKey(engine::KeyCode::P);
    releaseKey(engine::KeyCode::Up);
    frames(2);
    EXPECT_FALSE(store().getBool(keys::kIsFromNextLevel, false));
    releaseKey(key);
    releaseKey(key);  // a second press while the scene changes does nothing more
    EXPECT_TRUE(store().getBool(keys::kIsFromNextLevel, false));
    EXPECT_EQ(store().getInt(keys::levelNumPlay(1, 1), 0), 6);
}

INSTANTIATE_TEST_SUITE_P(Keys, NextKeyTest,
                         ::testing::Values(NextKeyCase{"Enter", engine::KeyCode::Enter},
                                           NextKeyCase{"Space", engine::KeyCode::Space}),
                         sltest::caseName);

// The layer's direct labels are the table's numbers in order, gold before soldiers. Comparing the
// whole list also catches an extra or missing row.
TEST_F(KitResultsTest, TheTableShowsWhatTheLevelEarned) {
    playLevel(1, 5, 12, 345);
    end(T::overWin, 1, 5, 80);
    std::vector<std::string> texts;
    for (const auto& c : overlay()->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) texts.push_back(l->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"12", "345"}));
    EXPECT_EQ(find("eatSnakeImg/res1.png").size(), 2u);  // bar and table
}

using FirstLevelsTest = sltest::WithCases<KitResultsTest, int>;

// The draw belongs to the next button, not to the win itself. The flag that a draw was made is
// checked instead of its result, so the test holds whatever number comes up: unset for levels 1
// and 2, set for 3.
TEST_P(FirstLevelsTest, TheFirstTwoLevelsNeverDrawARewardLevel) {
    const int level = GetParam();
    playLevel(1, level, 0, 0);
    end(T::overWin, 1, level, 80);
    kit->nextItemCallback(nullptr);
    EXPECT_EQ(store().getBool(keys::checkedRewardLevel(1, 1, 1, level), false), level > 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstLevelsTest, ::testing::Values(1, 2, 3));

TEST_F(KitResultsTest, ARewardLevelIsDrawnOncePerLevel) {
    kit->setLevelContext({kGameSnake, 2, 1, 7});
    // The next random number is fixed at 2, which is a hit; 3 in the test below is a miss.
    scriptDraws({2});
    kit->addRewardLevel(0);
    EXPECT_TRUE(kit->rewardLevelStarted());
    EXPECT_TRUE(store().getBool(keys::addRewardLevel(1, 2, 1, 7), false));
    EXPECT_TRUE(store().getBool(keys::checkedRewardLevel(1, 2, 1, 7), false));
    EXPECT_TRUE(store().getBool(keys::kIsJustFinishRewardLevel, false));
    EXPECT_TRUE(logged("RewardLevel Start-----"));

    // Already drawn: a hit never starts it again, from this screen or the next one's kit.
    store().setBool(keys::addRewardLevel(1, 2, 1, 7), false);
    // Both flags are cleared so that finding them set later could come only from the second kit.
    store().setBool(keys::kIsJustFinishRewardLevel, false);
    // A fresh kit remembers nothing of the first draw, so what stops it is the checked flag in the
    // store. That flag is deliberately left set.
    engine::Ptr<TorvinFunc> next(new TorvinFunc(context()));
    screen->addChild(next);
    next->setLevelContext({kGameSnake, 2, 1, 7});
    scriptDraws({0});
    next->addRewardLevel(0);
    EXPECT_FALSE(next->rewardLevelStarted());
    EXPECT_FALSE(store().getBool(keys::addRewardLevel(1, 2, 1, 7), false));
    EXPECT_FALSE(store().getBool(keys::kIsJustFinishRewardLevel, false));
}

// The level is marked as drawn whatever the result, or a player could replay it until the draw
// hits.
TEST_F(KitResultsTest, AMissedDrawStillCountsAsTheLevelsDraw) {
    kit->setLevelContext({kGameSnake, 1, 1, 8});
    scriptDraws({3});
    kit->addRewardLevel(0);
    EXPECT_FALSE(kit->rewardLevelStarted());
    EXPECT_TRUE(store().getBool(keys::checkedRewardLevel(1, 1, 1, 8), false));
    EXPECT_TRUE(logged("ran==3"));
}

// An argument other than 0 replaces the draw: the random state stays the same, so later draws are
// not shifted. Given 5 on level 8 nothing starts; given 9 on level 9 the reward level does.
TEST_F(KitResultsTest, AGivenRewardLevelMakesNoDraw) {
    kit->setLevelContext({kGameSnake, 1, 1, 8});
    uint64_t before = random->getState();
    kit->addRewardLevel(5);
    EXPECT_EQ(random->getState(), before);
    EXPECT_FALSE(kit->rewardLevelStarted());
    kit->setLevelContext({kGameSnake, 1, 1, 9});
    kit->addRewardLevel(9);
    EXPECT_TRUE(kit->rewardLevelStarted());
}

TEST_F(KitResultsTest, AStartedRewardLevelKeepsTheNextButtonFromChangingScene) {
    playLevel(1, 7, 0, 0);
    end(T::overWin, 1, 7, 80);
    kit->inGameMenu(kGameSnake);
    // Scripted after end, so that a random pick made while the board is built cannot use up the
    // number meant for the reward draw.
    scriptDraws({1});
    kit->nextItemCallback(nullptr);
    EXPECT_TRUE(kit->rewardLevelStarted());
    // The next level, 7 + 1, is stored even though the reward level comes first, so the player's
    // place is kept for afterwards.
    EXPECT_EQ(store().getInt(keys::levelNumPlay(1, 1), 0), 8);
}

}  // namespace
}  // namespace game::testing
