// The snake level through the real scene: set-up, steering, the tick, the body and the level end.
#include "engine/nodes/label.h"
#include "game/snake/snake_rules.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

// Drives whole snake levels through the real scene and then reads the layer's fields. Skills and
// hand-over values go into the store before start(), because set-up reads them there. After that,
// taps or direct changes to the head choose the heading, and ticks() or seconds() let the game
// logic act on it. Most tests compare the state between single ticks, since the body, the edge
// check and the faint all depend on what one tick does. A finished level shows as levelOver with a
// logged type: 1 when time runs out, 2 when the snake is lost.
int tileCount(EatSnakeScene* layer) {
    int n = 0;
    for (const auto& c : layer->getChildren()) n += c->getLocalZOrder() == -1 ? 1 : 0;
    return n;
}

// The number on the tail: the last segment in the scene tree.
std::string tailNumber(EatSnakeScene* layer) {
    const SnakeNode* tail = nullptr;
    for (const auto& c : layer->getChildren()) {
        auto* n = dynamic_cast<const SnakeNode*>(c.get());
        if (n && n->kind() == snake::kKindBody) tail = n;
    }
    auto* label =
        tail ? dynamic_cast<engine::Label*>(tail->getChildByTag(EatSnakeScene::kTagTailNumber))
             : nullptr;
    return label ? label->getString() : "<none>";
}

// A level of the second skill and the board size it gives. The rows here add one cell for five
// levels: 0 gives 5, 5 gives 6 and 10 gives 7.
struct BoardSizeCase {
    int skill2, cells;
};
using BoardSizeTest = sltest::WithCases<SnakeLevelTest, BoardSizeCase>;

TEST_P(BoardSizeTest, BoardFollowsTheSecondSkill) {
    const BoardSizeCase& c = GetParam();
    store().setInt(keys::skillLevel(1, 1, 2), c.skill2);
    start(1, 5, false);
    int playable = (c.cells - 1) * (c.cells - 1);
    EXPECT_EQ(layer->geometry().cells, c.cells) << c.skill2;
    EXPECT_FLOAT_EQ(layer->geometry().cellWidth, 480.0f / (c.cells + 1));
    EXPECT_EQ(tileCount(layer), playable);
    for (const auto& child : layer->getChildren()) {  // stage 1 of topic 1: white stone
        if (child->getLocalZOrder() == -1) {
            EXPECT_EQ(child->getDumpPicture(), "block_white.png");
        }
    }
    // Every playable cell is either free or holds one of the first pickups.
    EXPECT_EQ(int(layer->board().freeCells.size() + objects().size()), playable);
    EXPECT_GE(objects().size(), 1u);
    EXPECT_EQ(head()->column(), c.cells / 2);
    EXPECT_EQ(head()->row(), c.cells / 2 + 2);
    EXPECT_EQ(head()->direction(), 4);
}

INSTANTIATE_TEST_SUITE_P(SkillLevels, BoardSizeTest,
                         ::testing::Values(BoardSizeCase{0, 5}, BoardSizeCase{5, 6},
                                           BoardSizeCase{10, 7}));

TEST_F(SnakeLevelTest, HeadsUpBarShowsTheLevelsEarnings) {
    start(2, 30);
    auto number = [this](int tag) {
        auto* l = dynamic_cast<engine::Label*>(
            layer->getChildByTag(EatSnakeScene::kTagHudBar)->getChildByTag(tag));
        return l ? l->getString() : "<none>";
    };
    EXPECT_EQ(number(EatSnakeScene::kTagGoldLabel), "0");
    EXPECT_EQ(number(EatSnakeScene::kTagSoldierLabel), "0");
    layer->layScripted({.soldiers = 17, .gold = 45});
    ticks(1);
    EXPECT_EQ(number(EatSnakeScene::kTagGoldLabel), "45");
    EXPECT_EQ(number(EatSnakeScene::kTagSoldierLabel), "17");
    // Stage 3 of topic 2 fights enemy 54, whose tiles these are.
    for (const auto& child : layer->getChildren()) {
        if (child->getLocalZOrder() == -1) {
            EXPECT_EQ(child->getDumpPicture(), "block_skill_off.png");
        }
    }
}

TEST_F(SnakeLevelTest, SetUpReadsHandOverFlagsAndPendingSkills) {
    store().setBool(keys::kIsFromNextLevel, true);
    store().setInt(keys::levelNumPlay(1, 2), 13);
    store().setInt(keys::skillLevelTemp(1, 2, 1), 10003);
    store().setInt(keys::skillLevelTemp(1, 2, 3), 9999);
    store().setInt(keys::skillLevel(1, 2, 3), 2);
    start(2, 7);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 13);
    EXPECT_EQ(layer->levelTerms().stage, 2);
    EXPECT_EQ(layer->levelTerms().levelInStage, 1);
    EXPECT_FALSE(store().getBool(keys::kIsFromNextLevel, true));
    EXPECT_EQ(store().getInt(keys::kPlayLevelNum, 0), 13);
    EXPECT_EQ(store().getInt(keys::skillLevel(1, 2, 1), 0), 3);
    EXPECT_EQ(store().getInt(keys::skillLevelTemp(1, 2, 1), 0), 10003);
    EXPECT_EQ(layer->levelTerms().pointsPerSegment, 16);
    EXPECT_EQ(layer->levelTerms().goldBonusPercent, 6);  // 9999 is not a pending upgrade
}

TEST_F(SnakeLevelTest, DamagedSkillLevelsActAsTheNearestLevel) {
    // Neither an empty segment (a division by zero) nor a board of thousands of cells.
    store().setInt(keys::skillLevel(1, 1, 1), -5);
    store().setInt(keys::skillLevel(1, 1, 2), 1000);
    store().setInt(keys::skillLevel(1, 1, 4), 99);
    start(1, 5);
    EXPECT_EQ(layer->levelTerms().pointsPerSegment, 10);
    EXPECT_EQ(layer->geometry().cells, 9);
    EXPECT_FLOAT_EQ(head()->cellWidth(), layer->geometry().cellWidth);
    EXPECT_FLOAT_EQ(layer->levelTerms().attack, 0.5f);
    layer->layScripted({.soldiers = 15});
    ticks(2);
    EXPECT_EQ(segments().size(), 2u);
}

TEST_F(SnakeLevelTest, StoredLevelAboveTheLastPlaysLevelOne) {
    store().setBool(keys::kIsFromNextLevel, true);
    store().setInt(keys::levelNumPlay(1, 1), 49);
    store().setInt(keys::kTopicID, 9);
    start(9, 49);
    EXPECT_EQ(EatSnakeScene::getCurrentTopic(), 1);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 1);
    EXPECT_EQ(layer->levelTerms().stage, 1);
}

TEST_F(SnakeLevelTest, TopicFiveAloneHasTheDarkDrainTick) {
    start(5, 2);
    EXPECT_TRUE(layer->isScheduled("darkSkill"));
    EXPECT_TRUE(layer->isScheduled("darkEnemySkill"));
}

// Topic 4 stands for the topics without the drain. The enemies' tick is scheduled here as it is in
// topic 5.
TEST_F(SnakeLevelTest, OtherTopicsHaveOnlyTheDarkEnemiesTick) {
    start(4, 2);
    EXPECT_FALSE(layer->isScheduled("darkSkill"));
    EXPECT_TRUE(layer->isScheduled("darkEnemySkill"));
}

TEST_F(SnakeLevelTest, BossLevelBlinksTheBossTitle) {
    start(1, 24, false);
    EXPECT_EQ(layer->levelTerms().stage, 2);
    EXPECT_EQ(layer->levelTerms().levelInStage, 12);
    bool boss = false;
    for (const auto& o : objects()) boss = boss || o.tag == snake::tagOfKind(2001);
    EXPECT_TRUE(boss);
}

TEST_F(SnakeLevelTest, TapSteersTowardTheTappedCell) {
    store().setInt(keys::skillLevel(1, 1, 2), 10);  // 7 × 7 cells, head at (3, 5)
    start(1, 5);
    int hc = head()->column(), hr = head()->row();
    struct Case {
        int dc, dr, heading;
    } cases[] = {
        {2, 0, 3},   {-2, 0, 2}, {0, 2, 0}, {0, -1, 1}, {0, 0, 1},  // own cell steers down
        {1, 1, 0},                                                  // a diagonal steers vertically
        {2, -1, 3},                                                 // mostly horizontal
        {-1, -1, 1},
    };
    for (const auto& c : cases) {
        tapCell(hc + c.dc, hr + c.dr);
        EXPECT_EQ(head()->direction(), c.heading) << c.dc << "," << c.dr;
    }
    EXPECT_TRUE(layer->hasStarted());
}

TEST_F(SnakeLevelTest, UntouchedLevelEndsWhenTheTimeRunsOut) {
    start(1, 5);
    seconds(99);
    EXPECT_FALSE(layer->hasEnded());
    EXPECT_TRUE(segments().empty());
    seconds(2.5);
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_TRUE(logged("type==1"));
    EXPECT_EQ(head()->direction(), 4);
}

TEST_F(SnakeLevelTest, LeavingTheBoardEndsTheLevel) {
    start(1, 5);  // 5 × 5: head at (2, 4), columns 1 … 4
    tapCell(0, head()->row());
    ticks(2);
    EXPECT_EQ(head()->column(), 0);
    ticks(2);
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_TRUE(logged("type==2"));
    EXPECT_FALSE(layer->isScheduled("gameLogic"));
}

// The head on the last cell before an edge, heading across it. The edge check
// reads where the head stood when the tick began, so the level ends one tick
// after the head has left the board.
struct EdgeCase {
    const char* name;
    int column, row;  // on a 9 × 9 board: columns 1 … 8, rows 3 … 10
    int heading;
};
using BoardEdgeTest = sltest::WithCases<SnakeLevelTest, EdgeCase>;

TEST_P(BoardEdgeTest, CrossingTheEdgeEndsTheLevel) {
    const EdgeCase& c = GetParam();
    store().setInt(keys::skillLevel(1, 1, 2), 20);
    start(1, 5);
    ASSERT_EQ(layer->geometry().cells, 9);
    layer->placeHead(c.column, c.row, c.heading);
    ticks(1);  // the last cell is inside
    EXPECT_FALSE(layer->hasEnded());
    auto delta = snake::headingDelta(c.heading);
    EXPECT_EQ(head()->column(), c.column + delta[0]);
    EXPECT_EQ(head()->row(), c.row + delta[1]);
    ticks(1);  // the cell beyond it is not
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_TRUE(logged("type==2"));
}

// Along an edge the level goes on.
TEST_P(BoardEdgeTest, RunningAlongTheEdgeGoesOn) {
    const EdgeCase& c = GetParam();
    store().setInt(keys::skillLevel(1, 1, 2), 20);
    start(1, 5);
    bool across = c.heading == snake::kLeft || c.heading == snake::kRight;
    // Start in the middle of the edge and run along it for three cells.
    int column = across ? c.column : 3, row = across ? 5 : c.row;
    layer->placeHead(column, row, across ? snake::kUp : snake::kRight);
    ticks(4);
    EXPECT_FALSE(layer->hasEnded());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoardEdgeTest,
    ::testing::Values(EdgeCase{"Left", 1, 6, snake::kLeft}, EdgeCase{"Right", 8, 6, snake::kRight},
                      EdgeCase{"Bottom", 4, 3, snake::kDown}, EdgeCase{"Top", 4, 10, snake::kUp}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(SnakeLevelTest, BodyLengthFollowsTheSoldiers) {
    start(1, 5);  // p = 10, head still
    layer->layScripted({.soldiers = 10});
    ticks(1);
    ASSERT_EQ(segments().size(), 1u);
    EXPECT_EQ(tailNumber(layer), "10");

    layer->layScripted({.soldiers = 11});
    ticks(1);
    ASSERT_EQ(segments().size(), 2u);
    EXPECT_EQ(segments()[0]->counterLabel()->getString(), "10");
    EXPECT_TRUE(segments()[0]->counterLabel()->isVisible());
    EXPECT_EQ(tailNumber(layer), "1");

    layer->layScripted({.soldiers = 25});
    ticks(1);
    ASSERT_EQ(segments().size(), 3u);
    layer->layScripted({.soldiers = 5});
    ticks(1);
    EXPECT_EQ(segments().size(), 2u);
    ticks(1);
    EXPECT_EQ(segments().size(), 1u);
    EXPECT_EQ(tailNumber(layer), "5");

    layer->layScripted({.soldiers = 0});
    ticks(2);
    ASSERT_EQ(segments().size(), 1u);  // one hidden segment waits for soldiers
    EXPECT_FALSE(segments()[0]->isVisible());
    EXPECT_FALSE(layer->hasEnded());
}

TEST_F(SnakeLevelTest, NegativeSoldiersEndTheLevel) {
    start(1, 5);
    layer->layScripted({.soldiers = -3});
    ticks(1);
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_EQ(layer->soldiers(), 0);
    EXPECT_TRUE(logged("type==2"));
}

using ReverseTest = sltest::WithCases<SnakeLevelTest, int>;

TEST_P(ReverseTest, ReversingWithOneSegmentSwapsWithTwoBites) {
    const int count = GetParam();
    store().setInt(keys::skillLevel(1, 1, 2), 10);  // room to move
    start(1, 5);
    tapCell(head()->column(), head()->row() + 3);  // up
    layer->layScripted({.soldiers = count * 10});
    ticks(3);
    ASSERT_EQ(int(segments().size()), count);
    tapCell(head()->column(), head()->row() - 3);  // straight back
    ticks(1);
    EXPECT_EQ(layer->hasEnded(), count == 2) << count;
}

INSTANTIATE_TEST_SUITE_P(Segments, ReverseTest, ::testing::Values(1, 2));

TEST_F(SnakeLevelTest, SpeedUpsShortenTheTickDownToATenth) {
    start(1, 5);
    float expected[] = {0.4f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f};
    for (float e : expected) {
        layer->spSpeedUpFunction(nullptr);
        ticks(1);
        EXPECT_NEAR(layer->effects().tickInterval, e, 1e-4);
        EXPECT_FALSE(layer->effects().speedUpPending);
    }
    EXPECT_TRUE(layer->isScheduled("gameLogic"));
}

TEST_F(SnakeLevelTest, FaintHoldsTheSnakeForAboutThreeSeconds) {
    store().setInt(keys::skillLevel(1, 1, 2), 20);  // 9 × 9: room for a long walk
    start(1, 5);
    tapCell(1, head()->row());  // left
    ticks(1);
    int column = head()->column();
    layer->spFaintFunction(nullptr);
    // Standing still, the head still takes what lies on its cell.
    putOnHead(5);
    ticks(1);
    EXPECT_EQ(layer->gold(), 13);
    seconds(2.5);
    EXPECT_EQ(head()->column(), column);
    seconds(2.0);
    EXPECT_FALSE(layer->effects().fainted);
    EXPECT_LT(head()->column(), column);
}

// The faint lasts while the wall clock's whole seconds are at most 3 past its start.
TEST_F(SnakeLevelTest, FaintEndsWithTheFirstTickMoreThanThreeWholeSecondsLater) {
    store().setInt(keys::skillLevel(1, 1, 2), 20);
    start(1, 5);
    layer->unschedule("gameLogic");  // the test runs the ticks itself
    steerTo(snake::kLeft);
    const int64_t t0 = clock->nowSeconds() + 1;
    clock->set(t0);
    layer->spFaintFunction(nullptr);
    EXPECT_EQ(layer->effects().faintStart, t0);
    int column = head()->column();
    for (int64_t s : {t0, t0 + 1, t0 + 3}) {
        clock->set(s);
        clock->advance(0.999);
        layer->gameLogic(0);
        EXPECT_TRUE(layer->effects().fainted) << s - t0;
        EXPECT_EQ(head()->column(), column) << s - t0;
    }
    clock->set(t0 + 4);
    layer->gameLogic(0);
    EXPECT_FALSE(layer->effects().fainted);
    EXPECT_EQ(head()->column(), column - 1);
}

TEST_F(SnakeLevelTest, ConfusionTurnsMovesUntilItWearsOff) {
    store().setInt(keys::skillLevel(1, 1, 2), 20);
    start(1, 5);
    tapCell(head()->column(), head()->row() + 3);  // up
    HeadEffects confusion = layer->effects();
    confusion.confused = true;
    confusion.confusionMode = 1;
    confusion.confusionStart = clock->nowSeconds();
    layer->layScripted({.effects = confusion});
    int c = head()->column(), r = head()->row();
    ticks(1);
    EXPECT_EQ(head()->column(), c - 1);  // up turned counter-clockwise: left
    EXPECT_EQ(head()->row(), r);
    EXPECT_EQ(head()->direction(), 0);  // the heading itself stays
    steerTo(snake::kStill);             // stand still while the timer runs out
    seconds(6);
    EXPECT_FALSE(layer->effects().confused);
}

}  // namespace
}  // namespace game::testing
