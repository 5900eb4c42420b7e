// The story over the board through the real level: the opening plot holds the board, a first win's
// plot comes before the results.
#include "game/kit/torvin_func.h"
#include "game/shell/game_scene_manager.h"
#include "game/story/avg_layer.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

// Name put on the plain scene that replaces topic selection, so a test can recognise the screen by
// its scene name alone.
constexpr const char* kTopicsMarker = "topic selection";

class SnakePlotTest : public SnakeLevelTest {
  protected:
    void SetUp() override {
        SnakeLevelTest::SetUp();
        ScreenTable table = gameScreens();
        table.selectTopic = [](const ScreenContext&) {
            auto scene = engine::Scene::create();
            scene->setName(kTopicsMarker);
            return scene;
        };
        GameSceneManager::install(*director, *random, session, table);
    }

    AvgLayer* plot() const {
        for (const auto& child : layer->getChildren())
            if (auto* p = dynamic_cast<AvgLayer*>(child.get())) return p;
        return nullptr;
    }
    bool resultsShown() const {
        std::vector<engine::Node*> boards;
        collect(director->getRunningScene(), "OverLayer/board.png", boards);
        return !boards.empty();
    }
    // Wins the running level on the next tick, through the level's own end.
    void winNow() {
        layer->layScripted({.soldiers = 1000, .gold = 1000, .beaten = std::pair{100000, 100000}});
        ticks(1);
        ASSERT_TRUE(layer->hasEnded());
    }
};

TEST_F(SnakePlotTest, TheFrontierLevelsOpeningPlotHoldsTheBoardUntilItEnds) {
    start(1, 1);
    AvgLayer* p = plot();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getLocalZOrder(), AvgLayer::kPlotZOrder);
    EXPECT_EQ(p->step(), 10101);
    engine::Vec2 headAt = head()->getPosition();
    // The story's taps never steer, and neither time nor the tick runs.
    seconds(0.7);
    tapCell(0, head()->row());
    seconds(3);
    EXPECT_FLOAT_EQ(layer->timeLeft(), 100);
    EXPECT_FALSE(layer->hasStarted());
    EXPECT_EQ(head()->getPosition(), headAt);
    EXPECT_EQ(p->step(), 10102);

    readPlot();
    EXPECT_EQ(plot(), nullptr);
    EXPECT_TRUE(logged("gameStepNum==10103"));
    EXPECT_FALSE(logged("gameStepNum==10104"));
    EXPECT_TRUE(logged("gameStep==10104"));  // ended on its end step
    seconds(1);
    EXPECT_LT(layer->timeLeft(), 100);
    tapCell(head()->column(), 0);
    EXPECT_TRUE(layer->hasStarted());
}

TEST_F(SnakePlotTest, ALevelBehindTheFrontierOpensWithoutAStory) {
    // With the frontier at 5, level 1 is a replay and has no opening to find.
    store().setInt(keys::levelStart(1, 1), 5);
    start(1, 1);
    EXPECT_EQ(plot(), nullptr);
    seconds(1);
    EXPECT_LT(layer->timeLeft(), 100);
}

TEST_F(SnakePlotTest, AFirstWinsPlotComesAfterTheBankingAndBeforeTheResults) {
    store().setInt(keys::levelStart(1, 1), 5);
    store().setInt(keys::res(1, 1), 100);
    start(1, 5);
    readPlot();  // the level's opening, 10501–10502
    winNow();
    // Banked and marked won already.
    EXPECT_EQ(store().getInt(keys::res(1, 1), 0), 1100);
    EXPECT_TRUE(store().getBool(keys::levelFinish(1, 1, 1, 5), false));
    EXPECT_EQ(store().getInt(keys::levelStart(1, 1), 0), 6);
    AvgLayer* p = plot();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->step(), 10551);
    EXPECT_TRUE(logged("gameWin plot 10551"));
    seconds(2);
    EXPECT_FALSE(resultsShown());
    EXPECT_FALSE(logged("type==4"));

    readPlot();
    for (int step : {10551, 10552, 10553})
        EXPECT_TRUE(logged("gameStepNum==" + std::to_string(step))) << step;
    EXPECT_FALSE(logged("gameStepNum==10554"));
    EXPECT_TRUE(logged("type==4"));
    EXPECT_TRUE(resultsShown());

    // A replay of the won level shows the results at once.
    layer->getKit()->restartItemCallback(nullptr);
    seconds(1.5);
    layer = nullptr;
    for (const auto& child : director->getRunningScene()->getChildren())
        if (auto* l = dynamic_cast<EatSnakeScene*>(child.get())) layer = l;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 5);
    EXPECT_EQ(plot(), nullptr);
    layer->unschedule("newObjPT");
    clearBoard();
    winNow();
    EXPECT_EQ(plot(), nullptr);
    EXPECT_EQ(countLogged("type==4"), 2);
    EXPECT_EQ(countLogged("gameWin plot 10551"), 1);
}

struct ClosingCase {
    const char* name;
    // unsealed is the topic that the win opens. The value 0 matches none of the topics 2 to 5, so
    // they must all stay sealed.
    int topic, closingStep, unsealed;
};
using ClosingPlotTest = sltest::WithCases<SnakePlotTest, ClosingCase>;

TEST_P(ClosingPlotTest, WinningTheLastLevelPlaysTheClosingStoryAndGoesToTopicSelection) {
    const ClosingCase& c = GetParam();
    store().setInt(keys::levelStart(1, c.topic), 48);
    start(c.topic, 48);
    readPlot();  // the boss level's opening
    EXPECT_TRUE(store().isTopicSealed(2));
    winNow();
    AvgLayer* p = plot();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->step(), c.closingStep);
    // Only the first topic's closing opens the second topic.
    for (int t = 2; t <= 5; ++t) EXPECT_EQ(store().isTopicSealed(t), t != c.unsealed) << t;
    // The grade the skipped results board would have stored.
    EXPECT_GT(store().getInt(keys::levelRank(1, c.topic, 4, 12), 0), 0);
    EXPECT_GT(store().getInt(keys::levelTime(1, c.topic, 4, 12), 0), 0);

    readPlot();
    EXPECT_FALSE(resultsShown());
    EXPECT_EQ(countLogged("plot in game"), 1);  // the opening one only
    seconds(1.5);
    EXPECT_EQ(director->getRunningScene()->getName(), kTopicsMarker);
}

INSTANTIATE_TEST_SUITE_P(Topics, ClosingPlotTest,
                         ::testing::Values(ClosingCase{"FirstTopicOpensTheSecond", 1, 14851, 2},
                                           ClosingCase{"SecondTopicOpensNone", 2, 24851, 0}),
                         sltest::caseName);

}  // namespace
}  // namespace game::testing
