// From one level to the next through the real scenes: Next, Replay, the music guard and the plot.
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

class SnakeFlowTest : public SnakeLevelTest {
  protected:
    // Wins the running level at once (the first lesson needs 20 gold).
    void winNow() {
        layer->layScripted({.soldiers = 1000, .gold = 1000, .beaten = std::pair{100000, 100000}});
        ticks(1);
        ASSERT_TRUE(layer->hasEnded());
    }
    // The level the navigation put on stage once its transition is over.
    void arrive() {
        seconds(1.5);
        layer = nullptr;
        for (const auto& child : director->getRunningScene()->getChildren())
            if (auto* l = dynamic_cast<EatSnakeScene*>(child.get())) layer = l;
        ASSERT_NE(layer, nullptr);
    }
    // A new attempt built directly, as the level select would start it.
    void rebuild() {
        scene = EatSnakeScene::createScene(context());
        director->replaceScene(scene);
        frames(1);
        layer = nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* l = dynamic_cast<EatSnakeScene*>(child.get())) layer = l;
        ASSERT_NE(layer, nullptr);
    }
    int musicStarts() const {
        int n = 0;
        for (const auto& c : audio->getCalls()) n += c.op == "playMusic";
        return n;
    }
};

struct NextCase {
    int level;
    bool next;
    int after;
};
using NextOrReplayTest = sltest::WithCases<SnakeFlowTest, NextCase>;

TEST_P(NextOrReplayTest, NextPlaysTheFollowingLevelAndReplayTheSameOne) {
    const NextCase& c = GetParam();
    start(3, c.level);
    winNow();
    scriptDraws({5});  // no reward level comes between
    if (c.next)
        layer->getKit()->nextItemCallback(nullptr);
    else
        layer->getKit()->restartItemCallback(nullptr);
    arrive();
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), c.after);
    EXPECT_EQ(store().getInt(keys::kPlayLevelNum, 0), c.after);
    // The flag the Next button raised has been taken down by the new level.
    EXPECT_FALSE(store().getBool(keys::kIsFromNextLevel, false));
}

INSTANTIATE_TEST_SUITE_P(Levels, NextOrReplayTest,
                         ::testing::Values(NextCase{5, true, 6}, NextCase{5, false, 5},
                                           NextCase{47, true, 48}, NextCase{48, false, 48},
                                           // Next after the last level stores 49: level 1.
                                           NextCase{48, true, 1}));

TEST_F(SnakeFlowTest, ALostLevelIsPlayedAgainAfterATap) {
    start(2, 17);
    layer->layScripted({.soldiers = -1});
    ticks(1);
    ASSERT_TRUE(layer->hasEnded());
    director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, 1, {20, 20});
    director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, 1, {20, 20});
    arrive();
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 17);
    EXPECT_FALSE(layer->hasEnded());
    EXPECT_EQ(layer->gold(), 0);
}

TEST_F(SnakeFlowTest, AReplayKeepsTheMusicAndTheLevelAfterStartsItAgain) {
    start(4, 3);
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_EQ(audio->getCurrentMusic(), "ResAudio/bgm_God.mp3");
    winNow();
    EXPECT_EQ(EatSnakeScene::getFirstCome(), 1);
    layer->getKit()->restartItemCallback(nullptr);
    arrive();
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_EQ(EatSnakeScene::getFirstCome(), 2);
    EXPECT_TRUE(logged("firstCome = 1"));
    rebuild();
    EXPECT_EQ(musicStarts(), 2);

    // Right after a level end the music starts anyway when the level comes from
    // a reward level or from the level select (whose way in stops the music).
    for (const char* flag :
         {keys::kIsJustFinishRewardLevel, keys::kIsFromLevelSel, keys::kIsFromLastLevel}) {
        SCOPED_TRACE(flag);
        winNow();
        int before = musicStarts();
        store().setBool(flag, true);
        rebuild();
        EXPECT_EQ(musicStarts(), before + 1);
        EXPECT_FALSE(store().getBool(flag, true));
    }
}

TEST_F(SnakeFlowTest, TheOpeningPlotIsLookedUpOnTheFrontierLevel) {
    start(1, 1);
    EXPECT_TRUE(logged("plotNum[i][0] == 10101"));
    EXPECT_TRUE(logged("gameStart plot 10101"));
}

TEST_F(SnakeFlowTest, AReplayedLevelBehindTheFrontierHasNoOpeningPlot) {
    store().setInt(keys::levelStart(1, 1), 5);
    start(1, 1);
    EXPECT_FALSE(logged("gameStart plot 10101"));
}

TEST_F(SnakeFlowTest, OnlyTheOpeningPlotOfTheFrontierLevelIsLookedUp) {
    store().setInt(keys::levelStart(1, 1), 5);
    start(1, 5);
    EXPECT_TRUE(logged("gameStart plot 10501"));
    EXPECT_FALSE(logged("gameStart plot 10551"));
}

}  // namespace
}  // namespace game::testing
