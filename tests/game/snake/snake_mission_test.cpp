// Missions through the real scene: targets shown, finish marks, the win and what a level banks.
#include "engine/nodes/label.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

// Plays levels through the real layer: a case scripts amounts or puts an object on the head, runs
// ticks, then reads the result from the mission list, the log and the store. The helpers find a
// mission's label and icon by a base tag plus the mission number, 1 to 4. Taking something and
// judging the missions can fall in different ticks, so the tick counts matter.
std::string counter(EatSnakeScene* layer, int i) {
    auto* l = dynamic_cast<engine::Label*>(
        layer->getChildByTag(EatSnakeScene::kTagMissionCounterBase + i));
    return l ? l->getString() : "<none>";
}
bool iconShown(EatSnakeScene* layer, int i) {
    auto* n = layer->getChildByTag(EatSnakeScene::kTagMissionIconBase + i);
    // A missing icon reads as hidden, just like one that is there but invisible.
    return n && n->isVisible();
}

TEST_F(SnakeLevelTest, MissionListShowsTargetsAndHidesZeroes) {
    start(1, 5);
    EXPECT_EQ(counter(layer, 1), "0/18");
    EXPECT_EQ(counter(layer, 2), "0/36");
    EXPECT_EQ(counter(layer, 3), "0/18");
    EXPECT_TRUE(iconShown(layer, 1));
    EXPECT_FALSE(iconShown(layer, 4));
}

TEST_F(SnakeLevelTest, BossLevelShowsOnlyTheBossMission) {
    start(2, 24);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(iconShown(layer, i)) << i;
    EXPECT_TRUE(iconShown(layer, 4));
    EXPECT_EQ(counter(layer, 4), "0/160");
}

// Target 3 is 18 soldiers, so 20 finish it and the later 2 fall short again. The level runs on
// because missions 1 and 2 are still open.
TEST_F(SnakeLevelTest, FinishedMissionKeepsItsMarkWhenTheAmountDrops) {
    start(1, 5);
    layer->layScripted({.soldiers = 20});
    ticks(1);
    EXPECT_TRUE(layer->missions().done[3]);
    EXPECT_FALSE(layer->getChildByTag(EatSnakeScene::kTagMissionCounterBase + 3)->isVisible());
    layer->layScripted({.soldiers = 2});
    ticks(1);
    EXPECT_TRUE(layer->missions().done[3]);
    EXPECT_FALSE(layer->hasEnded());
}

TEST_F(SnakeLevelTest, CollectingTwentyGoldWinsTheFirstLevelAndBanks) {
    store().setInt(keys::res(1, 1), 100);
    start(1, 1);
    readPlot();  // the first level opens with a story that holds the board
    layer->start();
    putOnHead(5);
    ticks(1);  // 13 gold in topic 1
    EXPECT_FALSE(layer->hasEnded());
    putOnHead(5);
    ticks(2);
    ASSERT_TRUE(layer->hasEnded());
    EXPECT_TRUE(logged("type==4"));
    // Two pickups at 13 gold make 26, past the target of 20, and the bank goes from 100 to 126.
    EXPECT_EQ(layer->gold(), 26);
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 126);
    EXPECT_TRUE(store().getBool(keys::levelFinish(1, 1, 1, 1), false));
    EXPECT_EQ(store().getInt(keys::levelStart(1, 1), 0), 2);
    EXPECT_FALSE(layer->isScheduled("gameLogic"));
}

TEST_F(SnakeLevelTest, LostLevelBanksNothing) {
    store().setInt(keys::res(1, 1), 100);
    start(1, 5);
    layer->start();
    putOnHead(23);
    ticks(1);
    EXPECT_GT(layer->gold(), 0);
    tapCell(0, head()->row());
    // A fresh board has 6 columns, so six ticks to the left run past the edge from whichever
    // column the head starts in.
    ticks(6);
    ASSERT_TRUE(layer->hasEnded());
    EXPECT_TRUE(logged("type==2"));
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 100);
    EXPECT_FALSE(store().getBool(keys::levelFinish(1, 1, 1, 5), false));
}

TEST_F(SnakeLevelTest, BeatingTheBossWinsABossLevel) {
    // A replay: no story of the first win comes before the results board.
    store().setBool(keys::levelFinish(1, 2, 2, 12), true);
    start(2, 24);
    layer->start();
    layer->layScripted({.soldiers = 500});
    putOnHead(3002, 160);
    ticks(1);
    EXPECT_EQ(layer->tally().bossBeaten, 160);
    EXPECT_FALSE(layer->hasEnded());
    ticks(1);  // the next tick's mission check wins
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_TRUE(logged("type==4"));
}

}  // namespace
}  // namespace game::testing
