// Keys and pausing in a level through the real scenes: the board stops on the frame of the
// pause, a new attempt pauses on focus loss, Esc toggles, two quick turns are both taken.
#include <optional>
#include <ostream>
#include <vector>

#include "engine/core/transition.h"
#include "engine/nodes/progress_timer.h"
#include "game/flow/screen_table.h"
#include "game/progression/pause_and_level.h"
#include "game/shell/app_delegate.h"
#include "game/snake/snake_rules.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

using K = engine::KeyCode;

// What moves on the board: the head (cell and drawn place), the body, the
// objects, the time bar and the tick.
struct Board {
    int row = 0, column = 0;
    float x = 0, y = 0;
    std::vector<engine::Vec2> bodies, objects;
    float timeLeft = 0;
    friend void PrintTo(const Board& b, std::ostream* os) {
        *os << "head (" << b.column << ", " << b.row << ") at (" << b.x << ", " << b.y << "), "
            << b.bodies.size() << " segments, " << b.objects.size() << " objects, time "
            << b.timeLeft;
    }
    bool operator==(const Board& o) const {
        return row == o.row && column == o.column && x == o.x && y == o.y && bodies == o.bodies &&
               objects == o.objects && timeLeft == o.timeLeft;
    }
};

class SnakeKeysTest : public SnakeLevelTest {
  protected:
    void SetUp() override {
        SnakeLevelTest::SetUp();
        app.emplace(*director);
        // The app's own session, so that focus and background reach the level as in play.
        installGame(app->getSession());
    }

    // A level with no story (behind the frontier), spawning on, the head on its way.
    void startMoving(int topic = 1, int level = 1) {
        // Behind the frontier: no opening story holds the board.
        store().setInt(keys::levelStart(kGameSnake, topic), 40);
        store().setInt(keys::kTopicID, topic);
        EatSnakeScene::setLevel(topic, level);
        scene = screens::createEatSnakeScene();
        director->runWithScene(scene);
        frames(1);
        layer = levelOf(scene);
        ASSERT_NE(layer, nullptr);
        releaseKey(K::Up);
        // One tick on (at 0.5 s), the head half way through its move to the next cell.
        seconds(0.6);
    }
    static EatSnakeScene* levelOf(engine::Scene* s) {
        for (const auto& child : s->getChildren())
            if (auto* l = dynamic_cast<EatSnakeScene*>(child.get())) return l;
        return nullptr;
    }
    // The level on stage, or the one the running transition brings in.
    void findLevel() {
        engine::Scene* top = director->getRunningScene();
        if (auto* t = dynamic_cast<engine::TransitionScene*>(top)) top = t->getInScene();
        scene = engine::Ptr(top);
        layer = levelOf(top);
        ASSERT_NE(layer, nullptr);
    }
    Board board() const {
        Board b;
        b.row = head()->row();
        b.column = head()->column();
        b.x = head()->getPositionX();
        b.y = head()->getPositionY();
        for (const auto& s : segments()) b.bodies.push_back(s->getPosition());
        for (const auto& o : objects()) b.objects.push_back(node(o)->getPosition());
        b.timeLeft = layer->timeLeft();
        return b;
    }
    bool pauseScreenUp() const {
        engine::Scene* top = director->getRunningScene();
        if (auto* t = dynamic_cast<engine::TransitionScene*>(top)) top = t->getInScene();
        for (const auto& c : top->getChildren())
            if (dynamic_cast<PauseAndLevel*>(c.get())) return director->getSceneStackSize() == 2;
        return false;
    }
    void tapPauseButton() {
        std::vector<engine::Node*> found;
        collect(layer, "menuButton/pause_button_n.png", found);
        ASSERT_FALSE(found.empty());
        tap(found[0]->getParent()->convertToWorldSpaceAR({}));
    }
    // Heads taken by the next n ticks.
    std::vector<int> nextMoves(int n) {
        std::vector<int> moves;
        for (int i = 0; i < n; ++i) {
            int r = head()->row(), c = head()->column();
            ticks(1);
            int dr = head()->row() - r, dc = head()->column() - c;
            moves.push_back(dr > 0   ? snake::kUp
                            : dr < 0 ? snake::kDown
                            : dc < 0 ? snake::kLeft
                            : dc > 0 ? snake::kRight
                                     : snake::kStill);
        }
        return moves;
    }

    // Of this case's director: made once the fixture has set it up.
    std::optional<AppDelegate> app;
};

enum class Way { KeyP, Escape, PauseButton, FocusLoss, Minimise };
struct PauseWay {
    const char* name;
    Way way;
};
using PauseAtOnceTest = sltest::WithCases<SnakeKeysTest, PauseWay>;

TEST_P(PauseAtOnceTest, TheBoardStopsOnTheFrameOfThePause) {
    startMoving();  // just after a tick: the head is in the middle of its move
    const Board before = board();
    switch (GetParam().way) {
        case Way::KeyP:
            releaseKey(K::P);
            break;
        case Way::Escape:
            releaseKey(K::Back);
            break;
        case Way::PauseButton:
            tapPauseButton();
            break;
        case Way::FocusLoss:
            app->applicationDidLoseFocus();
            break;
        case Way::Minimise:
            app->applicationDidEnterBackground();
            seconds(0.5);  // no frames while away
            app->applicationWillEnterForeground();
            break;
    }
    // Through the cross-fade and well past it: not a tick, a spawn, a move or a bar step.
    for (int i = 1; i <= 5; ++i) {
        seconds(0.5);
        EXPECT_EQ(board(), before) << "after " << i * 0.5 << " s";
    }
    EXPECT_TRUE(pauseScreenUp());

    // Back on the board it runs on from where it stopped.
    app->applicationDidGainFocus();
    releaseKey(K::Back);
    frames(2);
    EXPECT_FALSE(pauseScreenUp());
    seconds(0.6);
    EXPECT_NE(board().y, before.y);
    EXPECT_LT(layer->timeLeft(), before.timeLeft);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseAtOnceTest,
                         ::testing::Values(PauseWay{"KeyP", Way::KeyP},
                                           PauseWay{"Escape", Way::Escape},
                                           PauseWay{"PauseButton", Way::PauseButton},
                                           PauseWay{"FocusLoss", Way::FocusLoss},
                                           PauseWay{"Minimise", Way::Minimise}),
                         sltest::caseName);

struct AttemptCase {
    const char* name;
    bool next;
    double lossAfter;  // seconds after the button: during the transition or after it
};
using FocusAfterAttemptTest = sltest::WithCases<SnakeKeysTest, AttemptCase>;

TEST_P(FocusAfterAttemptTest, FocusLossPausesTheNewAttempt) {
    const AttemptCase& c = GetParam();
    startMoving(3, 5);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        layer->layScripted({.soldiers = 1000, .gold = 1000, .beaten = std::pair{100000, 100000}});
        ticks(1);
        ASSERT_TRUE(layer->hasEnded());
        scriptDraws({5});  // no reward level comes between
        if (c.next)
            layer->getKit()->nextItemCallback(nullptr);
        else
            layer->getKit()->restartItemCallback(nullptr);
        seconds(c.lossAfter);
        findLevel();
        app->applicationDidLoseFocus();
        seconds(1.5);
        EXPECT_TRUE(pauseScreenUp());
        EXPECT_FALSE(layer->hasEnded());
        // The new attempt waits under the pause screen.
        const Board before = board();
        seconds(3);
        EXPECT_EQ(board(), before);
        app->applicationDidGainFocus();
        releaseKey(K::Back);
        frames(2);
        ASSERT_FALSE(pauseScreenUp());
    }
}

INSTANTIATE_TEST_SUITE_P(Attempts, FocusAfterAttemptTest,
                         ::testing::Values(AttemptCase{"RetryOnStage", false, 1.5},
                                           AttemptCase{"RetryInTheJump", false, 0.5},
                                           AttemptCase{"NextOnStage", true, 1.5},
                                           AttemptCase{"NextInTheFade", true, 0.5}),
                         sltest::caseName);

TEST_F(SnakeKeysTest, EscapeTogglesThePauseScreen) {
    startMoving();
    for (K key : {K::Back, K::Escape}) {
        releaseKey(key);
        seconds(1.2);
        EXPECT_TRUE(pauseScreenUp());
        releaseKey(key);
        frames(2);
        EXPECT_FALSE(pauseScreenUp());
        EXPECT_EQ(director->getRunningScene(), scene.get());
    }
    // A level that has ended does not pause.
    layer->layScripted({.soldiers = -1});
    ticks(1);
    ASSERT_TRUE(layer->hasEnded());
    releaseKey(K::Back);
    seconds(1.2);
    EXPECT_FALSE(pauseScreenUp());
}

struct TurnCase {
    const char* name;
    std::vector<K> keys;  // pressed 0.1 s apart, within one tick
    std::vector<int> moves;
};
using QueuedTurnTest = sltest::WithCases<SnakeKeysTest, TurnCase>;

TEST_P(QueuedTurnTest, QuickKeysAreTakenInOrderOneATick) {
    const TurnCase& c = GetParam();
    startMoving();  // heading up
    // Just after a tick, so all the presses fall before the next one.
    for (K key : c.keys) {
        seconds(0.1);
        releaseKey(key);
    }
    EXPECT_EQ(nextMoves(int(c.moves.size())), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QueuedTurnTest,
    ::testing::Values(
        TurnCase{"OneTurn", {K::Left}, {snake::kLeft, snake::kLeft}},
        TurnCase{"TwoTurns", {K::Left, K::Down}, {snake::kLeft, snake::kDown, snake::kDown}},
        TurnCase{"WasdToo", {K::D, K::S}, {snake::kRight, snake::kDown}},
        // A third press replaces the second.
        TurnCase{"ThirdReplacesTheLast",
                 {K::Left, K::Down, K::Up},
                 {snake::kLeft, snake::kUp, snake::kUp}},
        // The way the head already goes is no turn, so the next one comes a tick sooner.
        TurnCase{"SameWayIsNoTurn", {K::Up, K::Up, K::Right}, {snake::kRight, snake::kRight}}),
    sltest::caseName);

TEST_F(SnakeKeysTest, ATapSteersAtOnceAndDropsWaitingTurns) {
    startMoving();
    releaseKey(K::Left);
    releaseKey(K::Down);
    // A tap to the right of the head is the newest wish.
    const float c = layer->geometry().cellWidth;
    tap(layer->convertToWorldSpace(head()->getPosition() + engine::Vec2(c, 0)));
    EXPECT_EQ(nextMoves(2), (std::vector<int>{snake::kRight, snake::kRight}));
}

TEST_F(SnakeKeysTest, TwoTapsInOneTickKeepTheLevelsRuleTheLastOneCounts) {
    startMoving();
    const float c = layer->geometry().cellWidth;
    const engine::Vec2 h = head()->getPosition();
    tap(layer->convertToWorldSpace(h + engine::Vec2(-c, 0)));
    tap(layer->convertToWorldSpace(h + engine::Vec2(c, 0)));
    EXPECT_EQ(nextMoves(2), (std::vector<int>{snake::kRight, snake::kRight}));
}

TEST_F(SnakeKeysTest, AWaitingTurnOutlastsAFaint) {
    startMoving();
    layer->spFaintFunction(nullptr);
    releaseKey(K::Left);
    releaseKey(K::Down);
    EXPECT_EQ(nextMoves(2), (std::vector<int>{snake::kStill, snake::kStill}));
    HeadEffects awake = layer->effects();
    awake.fainted = false;
    layer->layScripted({.effects = awake});
    EXPECT_EQ(nextMoves(2), (std::vector<int>{snake::kLeft, snake::kDown}));
}

}  // namespace
}  // namespace game::testing
