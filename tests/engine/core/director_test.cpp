// The director: scene changes on the next frame, push and pop, transitions keeping the old scene
// alive until they end, background pauses, the fixed-width view.
#include <algorithm>
#include <memory>

#include "engine/actions/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/transition.h"
#include "engine/render/null_renderer.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// A scene that logs its lifecycle into a shared list and counts its timer.
class LoggingScene : public Scene {
  public:
    // Returns a scene with a repeating 0.1 s timer, so that `ticks` shows whether the scene's time
    // is running. `log` must be non-null, since the hooks write to it unchecked; `destroyed` may
    // be null when a test does not count destruction.
    static Ptr<LoggingScene> create(const std::string& name, std::vector<std::string>* log,
                                    int* destroyed = nullptr) {
        Ptr<LoggingScene> s(new LoggingScene());
        s->name = name;
        s->log = log;
        s->destroyed = destroyed;
        // The timer captures a raw pointer because the scene itself keeps the callback: a `Ptr`
        // here would be a reference the scene holds to itself, and the destructor counts below
        // would not come out.
        s->schedule([p = s.get()](float) { ++p->ticks; }, 0.1f, "tick");
        return s;
    }
    const char* getClassName() const override { return "LoggingScene"; }
    void onEnter() override {
        // In each hook the base class runs first, so an entry in the log means the engine's own
        // step for that scene has already been done.
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log->push_back(name + " shown");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log->push_back(name + " leaving");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(name + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log->push_back(name + " cleanup");
    }
    ~LoggingScene() override {
        if (destroyed) ++*destroyed;
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    int* destroyed = nullptr;
    int ticks = 0;
};

using Log = std::vector<std::string>;

// The log and the counter are fixture members because scenes write to them until they are freed.
// TearDown purges the director before the fixture is destroyed, so scenes released there still
// find both alive.
class DirectorTest : public EngineTest {
  protected:
    Log log;
    int destroyed = 0;
};

TEST_F(DirectorTest, ReplaceTakesEffectNextFrameAndDropsTheOldScene) {
    {
        // The inner block drops the test's own reference to "a", leaving its lifetime to the
        // director. Otherwise `destroyed` would stay 0 after the replacement.
        auto a = LoggingScene::create("a", &log, &destroyed);
        director->runWithScene(a);
    }
    // runWithScene only queues the scene; the next main loop step makes it current and sends both
    // enter hooks.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(log, (Log{"a enter", "a shown"}));
    // No counter is passed for "b", so `destroyed` speaks for "a" alone.
    auto b = LoggingScene::create("b", &log);
    director->replaceScene(b);
    EXPECT_STREQ(director->getRunningScene()->getClassName(), "LoggingScene");
    EXPECT_EQ(static_cast<LoggingScene*>(director->getRunningScene())->name, "a");
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), b.get());
    // The old scene goes through its whole exit, cleanup included, before the new one is entered.
    EXPECT_EQ(
        log, (Log{"a enter", "a shown", "a leaving", "a exit", "a cleanup", "b enter", "b shown"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

// The lower scene gets exit hooks on a push but no cleanup. That difference is what lets its
// action and timer survive and carry on from the same point after the pop.
TEST_F(DirectorTest, PushKeepsTheLowerSceneAsItWasAndPausedAndPopResumesIt) {
    auto a = LoggingScene::create("a", &log, &destroyed);
    auto mover = Node::create();
    a->addChild(mover);
    director->runWithScene(a);
    runFrames(1);
    // 60 units in one second at 60 frames per second is one unit a frame, so 30 frames leave the
    // node at 30 with half the action still to run.
    mover->runAction(MoveBy::create(1, {60, 0}));
    runFrames(30);
    int ticksBefore = a->ticks;
    {
        // The block releases the local reference to "b", so the later pop can free it.
        auto b = LoggingScene::create("b", &log, &destroyed);
        director->pushScene(b);
    }
    runFrames(60);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    // Nothing of the lower scene moved, ticked or was cleaned up.
    EXPECT_NEAR(mover->getPositionX(), 30, 1e-3);
    EXPECT_EQ(a->ticks, ticksBefore);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(a->isScheduled("tick"));
    EXPECT_FALSE(a->isRunning());
    director->popScene();
    runFrames(30);
    EXPECT_EQ(director->getRunningScene(), a.get());
    // The remaining half of the move fits exactly into these 30 frames, so the frame that performs
    // the pop already advances the resumed scene.
    EXPECT_FLOAT_EQ(mover->getPositionX(), 60);
    // 30 frames are 0.5 s, which gives five ticks of the 0.1 s timer. The 60 frames spent under
    // "b" add nothing, not even as a catch-up.
    EXPECT_EQ(a->ticks, ticksBefore + 5);
    EXPECT_EQ(destroyed, 1);  // the popped scene
    // "b" is cleaned up because it is popped for good, while "a" enters a second time without a
    // cleanup in between.
    EXPECT_EQ(log, (Log{"a enter", "a shown", "a leaving", "a exit", "b enter", "b shown",
                        "b leaving", "b exit", "b cleanup", "a enter", "a shown"}));
    // Popping the last scene ends the application.
    director->popScene();
    EXPECT_TRUE(director->isEnding());
}

TEST_F(DirectorTest, ListenersOfAPushedOverSceneHearNothing) {
    auto a = Scene::create();
    int heard = 0;
    auto l = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true, which claims it.
    l->onTouchBegan = [&](Touch*, Event*) { return ++heard, true; };
    // The listener is tied to the scene node rather than given a fixed priority, so whether it
    // hears anything depends on that scene being on stage.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, a);
    director->runWithScene(a);
    runFrames(1);
    director->pushScene(Scene::create());
    runFrames(1);
    director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, {});
    EXPECT_EQ(heard, 0);
    director->popScene();
    runFrames(1);
    // A new touch id makes this a separate touch from the one sent while the scene was covered.
    director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 2, {});
    EXPECT_EQ(heard, 1);
}

// Two taps before the frame that makes a scene change must not build two screens.
TEST_F(DirectorTest, InputWaitsForAPendingSceneChange) {
    auto a = Scene::create();
    int built = 0;
    auto l = EventListenerTouchOneByOne::create();
    // The handler asks for a scene change from inside the dispatch. The change stays pending until
    // the next frame, and touches sent in that gap are dropped.
    l->onTouchBegan = [&](Touch*, Event*) {
        ++built;
        director->replaceScene(LoggingScene::create("next", &log));
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, a);
    director->runWithScene(a);
    runFrames(1);
    // Two different ids, so the second tap is not held back as a repeat of the first touch; only
    // the pending change stops it.
    for (int id : {1, 2}) director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, id, {});
    EXPECT_EQ(built, 1);
    runFrames(1);
    EXPECT_EQ(log, (Log{"next enter", "next shown"}));
    // Once the change is made, input flows again.
    int heard = 0;
    auto l2 = EventListenerTouchOneByOne::create();
    l2->onTouchBegan = [&](Touch*, Event*) { return ++heard, true; };
    // The first listener belonged to the replaced scene, so a new one is bound to the scene now
    // running.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        l2, director->getRunningScene());
    director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 3, {});
    EXPECT_EQ(heard, 1);
}

// Tags of the quads a transition frame draws (QuadNode tags), in order, and the first alpha.
struct Frame {
    std::vector<int> tags;
    std::vector<uint8_t> alphas;
    // Corners of the first quad only, ordered origin, along the width, along the height, opposite.
    // Empty when nothing is drawn, so check the tags before indexing.
    std::vector<Vec2> firstCorners;
};

class TransitionTest : public DirectorTest {
  protected:
    // Old scene "a" with a 480 x 320 quad tagged 1; new scene "b" with one tagged 2.
    void SetUp() override {
        // The base SetUp comes first because it creates the director that the scene is handed to
        // below.
        DirectorTest::SetUp();
        a = LoggingScene::create("a", &log, &destroyed);
        auto qa = QuadNode::create(480, 320);
        qa->setTag(1);
        a->addChild(qa);
        b = LoggingScene::create("b", &log, &destroyed);
        auto qb = QuadNode::create(480, 320);
        qb->setTag(2);
        b->addChild(qb);
        director->runWithScene(a);
        runFrames(1);
        // Drops "a enter" and "a shown", so that each test's expected log starts with its own
        // scene change.
        log.clear();
    }
    // Builds a render queue from the current state without advancing time, so it can be called
    // between runFrames calls without shifting the timing.
    Frame frame() {
        RenderQueue q;
        director->buildRenderQueue(q);
        Frame f;
        for (const auto& c : q.getCommands()) {
            // QuadNode stores its tag in the x origin of its texture rectangle. A textured command
            // is reported as -1, and the untagged colour quad of a fade comes out as 0.
            f.tags.push_back(c.texture ? -1 : int(c.texRect.origin.x));
            f.alphas.push_back(c.color.a);
        }
        if (!q.getCommands().empty())
            f.firstCorners.assign(q.getCommands()[0].corners, q.getCommands()[0].corners + 4);
        return f;
    }
    // Members of a derived class are destroyed before those of its base, so scenes freed with
    // these pointers can still increment `destroyed`.
    Ptr<LoggingScene> a, b;
};

// One kind of transition: `make` wraps the given scene in a transition of the given length in
// seconds.
struct TransitionCase {
    const char* name;
    Ptr<Scene> (*make)(float, Scene*);
};
// The fixture already derives from the test base class, so only the parameter interface is mixed
// in.
class TransitionKindTest : public TransitionTest,
                           public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionKindTest, OldSceneLivesAndRunsUntilTheTransitionEnds) {
    const TransitionCase& c = GetParam();
    destroyed = 0;
    // A raw pointer, so that watching the old scene does not keep it alive. It may be read only
    // while `destroyed` is still 0, that is, before the transition ends.
    LoggingScene* old = a.get();
    a.reset();  // the director holds the only reference now
    director->replaceScene(c.make(0.5f, b));
    runFrames(1);
    EXPECT_TRUE(director->isInTransition());
    // Half of each scene's hooks have run: the old one is leaving but has not exited, and the new
    // one has entered but is not yet reported as shown.
    EXPECT_EQ(log, (Log{"a leaving", "b enter"}));
    int ticks = old->ticks;
    runFrames(28);  // 29 of 30 frames
    EXPECT_EQ(destroyed, 0);
    EXPECT_GT(old->ticks, ticks);  // still running under the transition
    EXPECT_TRUE(old->isRunning());
    // Input is held back for the whole transition, so neither scene can be tapped half-way.
    EXPECT_TRUE(director->getEventDispatcher()->isSuspended());
    runFrames(1);
    EXPECT_FALSE(director->isInTransition());
    // At the end the transition scene hands its place to the scene it wrapped.
    EXPECT_EQ(director->getRunningScene(), b.get());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(log, (Log{"a leaving", "b enter", "a exit", "a cleanup", "b shown"}));
    EXPECT_FALSE(director->getEventDispatcher()->isSuspended());
    EXPECT_EQ(frame().tags, (std::vector<int>{2}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionKindTest,
    ::testing::Values(TransitionCase{"Fade",
                                     [](float t, Scene* s) {
                                         // The explicit `Ptr<Scene>` fixes the lambda's return
                                         // type. A lambda converts to the `make` function pointer
                                         // only if the return types match exactly, so a pointer to
                                         // the derived type would not compile.
                                         return Ptr<Scene>(TransitionFade::create(t, s));
                                     }},
                      TransitionCase{"CrossFade",
                                     [](float t, Scene* s) {
                                         return Ptr<Scene>(TransitionCrossFade::create(t, s));
                                     }},
                      TransitionCase{"JumpZoom",
                                     [](float t, Scene* s) {
                                         return Ptr<Scene>(TransitionJumpZoom::create(t, s));
                                     }}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) {
        // The name becomes part of the test's name, so it must be unique and use only letters,
        // digits and underscores.
        return std::string(info.param.name);
    });

TEST_F(TransitionTest, FadeGoesThroughTheColour) {
    // A transition's first frame is the one that starts it.
    director->replaceScene(TransitionFade::create(1.0f, b));
    runFrames(15);  // a quarter: the old scene half covered
    Frame f = frame();
    ASSERT_EQ(f.tags, (std::vector<int>{1, 0}));
    // The colour takes the first 30 of 60 frames to cover the old scene, so after 15 its alpha is
    // 255 * 15 / 30, about 128.
    EXPECT_NEAR(f.alphas[1], 128, 3);
    runFrames(15);  // half-way: all colour
    f = frame();
    // Only the top quad is checked here, because the scenes change over at this point and the
    // colour hides whichever is below.
    EXPECT_EQ(f.tags.back(), 0);
    EXPECT_GE(f.alphas.back(), 253);
    runFrames(15);
    f = frame();
    ASSERT_EQ(f.tags, (std::vector<int>{2, 0}));
    // Frame 45 of 60 is half-way through the uncovering, so the alpha is back at about 128, now
    // over the new scene.
    EXPECT_NEAR(f.alphas[1], 128, 3);
}

TEST_F(TransitionTest, CrossFadeDrawsTheOldSceneFadingOverTheNew) {
    director->replaceScene(TransitionCrossFade::create(1.0f, b));
    runFrames(15);
    Frame f = frame();
    // The new scene is drawn first at full opacity, and the old one on top loses opacity: 255 * (1
    // - 15 / 60) is about 191.
    ASSERT_EQ(f.tags, (std::vector<int>{2, 1}));
    EXPECT_EQ(f.alphas[0], 255);
    EXPECT_NEAR(f.alphas[1], 191, 3);
}

TEST_F(TransitionTest, JumpZoomShrinksTheOldAndGrowsTheNew) {
    director->replaceScene(TransitionJumpZoom::create(1.0f, b));
    Size s = director->getVisibleSize();
    runFrames(8);  // the old scene shrinking about the centre: 1 - 0.5 * (8 / 15)
    Frame f = frame();
    ASSERT_EQ(f.tags.front(), 1);
    // The scale is 1 - 0.5 * 8 / 15 = 0.7333, so the 480-wide quad is 352 wide. Shrinking about
    // the centre leaves (480 - 352) / 2 = 64 on the left.
    EXPECT_NEAR(f.firstCorners[1].x - f.firstCorners[0].x, 352, 0.5f);
    EXPECT_NEAR(f.firstCorners[0].x, 64, 0.5f);
    runFrames(45);  // the new scene growing, between half and full size
    f = frame();
    // At frame 53 of 60 the old scene is no longer drawn.
    ASSERT_EQ(f.tags, (std::vector<int>{2}));
    float w = f.firstCorners[1].x - f.firstCorners[0].x;
    EXPECT_GT(w, 240);
    EXPECT_LT(w, 480);
    // The midpoint of the bottom edge stays at the centre of the view, which shows that the growth
    // is about the centre too.
    EXPECT_NEAR((f.firstCorners[0].x + f.firstCorners[1].x) / 2, s.width / 2, 0.5f);
}

TEST_F(TransitionTest, ANewChangeCutsARunningTransitionShort) {
    int cDestroyed = 0;
    director->replaceScene(TransitionFade::create(1.0f, b));
    runFrames(10);
    director->replaceScene(LoggingScene::create("c", &log, &cDestroyed));
    runFrames(1);
    EXPECT_EQ(static_cast<LoggingScene*>(director->getRunningScene())->name, "c");
    // The running transition is first brought to its normal end, with "a" cleaned up and "b"
    // shown. Only then is "b" replaced like any other scene, so each scene gets a full set of
    // paired hooks.
    EXPECT_EQ(log, (Log{"a leaving", "b enter", "a exit", "a cleanup", "b shown", "b leaving",
                        "b exit", "b cleanup", "c enter", "c shown"}));
    // The transition suspended input when it began, so cutting it short must lift that as well, or
    // the new scene would be deaf.
    EXPECT_FALSE(director->getEventDispatcher()->isSuspended());
}

TEST_F(TransitionTest, PushUnderATransitionKeepsTheLowerScene) {
    director->pushScene(TransitionFade::create(0.5f, b));
    // 0.5 s is 30 frames; one more goes past the end.
    runFrames(31);
    EXPECT_EQ(director->getRunningScene(), b.get());
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(a->isScheduled("tick"));  // not cleaned up
    director->popScene();
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
}

// A replace while a scene is pushed over another (a jump away from the pause
// screen) leaves nothing behind: the lower scene is cleaned up and freed too.
TEST_F(DirectorTest, ReplaceOverAPushedSceneDropsTheSceneUnderIt) {
    // The cases cross two conditions: whether the push is still in transition at the replace, and
    // whether the replace brings a transition of its own.
    struct Case {
        const char* name;
        bool pushUnderTransition;  // the push's cross-fade still runs at the replace
        bool replaceUnderTransition;
    } cases[] = {{"plain", false, false},
                 {"replace with a fade", false, true},
                 {"during the push's cross-fade", true, true},
                 {"plain replace during the push's cross-fade", true, false}};
    // Counters outlive every case: a case's "c" is freed by the next case's replace.
    struct Gone {
        int a = 0, b = 0, c = 0;
    } gone[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        int &aGone = gone[i].a, &bGone = gone[i].b, &cGone = gone[i].c;
        // In the first case this starts the first scene; in later ones it replaces the "c" of the
        // case before.
        director->replaceScene(LoggingScene::create("a", &log, &aGone));
        runFrames(1);
        if (c.pushUnderTransition)
            director->pushScene(
                TransitionCrossFade::create(1.0f, LoggingScene::create("b", &log, &bGone)));
        else
            director->pushScene(LoggingScene::create("b", &log, &bGone));
        // A plain push needs one frame. Ten frames of the 60-frame cross-fade leave it well short
        // of its end.
        runFrames(c.pushUnderTransition ? 10 : 1);
        ASSERT_EQ(director->getSceneStackSize(), 2u);
        // Clearing here removes the "a enter" of the set-up, so a later one could only mean that
        // the lower scene was brought back on the way out.
        log.clear();
        Ptr<LoggingScene> next = LoggingScene::create("c", &log, &cGone);
        if (c.replaceUnderTransition)
            director->replaceScene(TransitionFade::create(0.5f, next));
        else
            director->replaceScene(next);
        // Popping now would find no stale scene under the new one.
        EXPECT_EQ(director->getSceneStackSize(), 1u);
        // 40 frames outlast the 30-frame fade and are more than enough for the plain replace.
        runFrames(40);
        EXPECT_EQ(director->getRunningScene(), next.get());
        EXPECT_EQ(aGone, 1);
        EXPECT_EQ(bGone, 1);
        // `next` and the director both still hold "c", so it must not have been freed.
        EXPECT_EQ(cGone, 0);
        EXPECT_GE(std::count(log.begin(), log.end(), "a cleanup"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "a enter"), 0);
        EXPECT_TRUE(next->isRunning());
    }
    // Frees the last case's "c" while `gone` is still in scope, because its destructor writes to
    // that array.
    director->replaceScene(Scene::create());
    runFrames(1);
}

TEST_F(DirectorTest, BackgroundStopsTimeAndForegroundResumes) {
    auto s = startScene();
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, 0.5f, "t");
    director->stopAnimation();
    double t = director->getTotalTime();
    // Two seconds' worth of frames would be four ticks of the 0.5 s timer if time were running.
    runFrames(120);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director->getTotalTime(), t);
    director->startAnimation();
    runFrames(30);
    // Exactly one tick in 0.5 s: the stopped time is not delivered late as one large step.
    EXPECT_EQ(ticks, 1);
}

// Start-up work waits for the first frame drawn (none is drawn without a
// renderer), runs once, in the order asked; asked later, it runs at once.
TEST_F(DirectorTest, FirstFrameTasksRunOnceTheFirstFrameIsDrawn) {
    std::vector<std::string> ran;
    director->whenFirstFrameDrawn([&] { ran.push_back("a"); });
    director->whenFirstFrameDrawn([&] { ran.push_back("b"); });
    startScene();
    runFrames(3);
    EXPECT_TRUE(ran.empty()) << "nothing was drawn yet";
    auto renderer = std::make_unique<NullRenderer>();
    NullRenderer* drawn = renderer.get();
    director->setRenderer(std::move(renderer));
    runFrames(1);
    EXPECT_EQ(drawn->getFrameCount(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    runFrames(3);
    EXPECT_EQ(ran.size(), 2u);
    director->whenFirstFrameDrawn([&] { ran.push_back("late"); });
    EXPECT_EQ(ran.back(), "late");
}

// A renderer made on the first draw: the first scene has entered by then
// (its requests are out while the context is made), it is made once, and the
// frame is drawn with it; a renderer set meanwhile replaces the promise.
TEST_F(DirectorTest, ARendererMadeOnTheFirstDrawComesAfterTheSceneEntered) {
    director->setRenderer(nullptr);
    NullRenderer* made = nullptr;
    int makes = 0;
    director->setRendererOnFirstDraw([&] {
        ++makes;
        log.push_back("renderer made");
        auto r = std::make_unique<NullRenderer>();
        made = r.get();
        return r;
    });
    std::vector<std::string> ran;
    director->whenFirstFrameDrawn([&] { ran.push_back("first frame"); });
    director->runWithScene(LoggingScene::create("a", &log));
    runFrames(3);
    EXPECT_EQ(makes, 1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "a enter");
    EXPECT_EQ(std::count(log.begin(), log.end(), "renderer made"), 1);
    EXPECT_LT(std::find(log.begin(), log.end(), "a enter"),
              std::find(log.begin(), log.end(), "renderer made"));
    ASSERT_EQ(director->getRenderer(), made);
    EXPECT_EQ(made->getFrameCount(), 3u);
    EXPECT_EQ(ran, std::vector<std::string>{"first frame"});

    director->setRendererOnFirstDraw([&] {
        ++makes;
        return std::make_unique<NullRenderer>();
    });
    director->setRenderer(std::make_unique<NullRenderer>());
    runFrames(1);
    EXPECT_EQ(makes, 1) << "a renderer set meanwhile is the one drawn with";
}

TEST_F(DirectorTest, FixedWidthViewMapsWindowPixelsToDesignPoints) {
    GLView* view = director->getOpenGLView();
    // 450 x 800 pixels under a 480-wide design: 480 x 853.3 units visible.
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 480);
    // The width fixes the scale at 450 / 480 = 0.9375 pixels a unit, so 800 pixels of height are
    // 800 / 0.9375 = 853.33 units.
    EXPECT_NEAR(director->getVisibleSize().height, 853.33f, 0.01f);
    EXPECT_EQ(director->getWinSize(), director->getVisibleSize());
    // Window y runs down and design y runs up, so the bottom left pixel corner maps to the design
    // origin.
    EXPECT_EQ(view->frameToDesign({0, 800}), Vec2(0, 0));
    Vec2 mid = view->frameToDesign({225, 400});
    EXPECT_NEAR(mid.x, 240, 1e-3);
    EXPECT_NEAR(mid.y, 426.67f, 1e-2);
    Vec2 back = view->designToFrame(mid);
    EXPECT_NEAR(back.x, 225, 1e-3);
    EXPECT_NEAR(back.y, 400, 1e-3);
    // A taller window later: the design keeps its size and gets bars above and below.
    view->setFrameSize(450, 1000);
    EXPECT_NEAR(director->getVisibleSize().height, 853.33f, 0.01f);
    Rect vp = view->getViewportRect();
    // The view still takes 800 of the 1000 pixels, and the other 200 are split into two bars of
    // 100.
    EXPECT_NEAR(vp.origin.y, 100, 0.01f);
    // Pixel row 100 is where the top bar ends, so it maps to the top edge of the design.
    EXPECT_NEAR(view->frameToDesign({225, 100}).y, 853.33f, 0.01f);
    // Scenes made now cover the visible area.
    EXPECT_EQ(Scene::create()->getContentSize(), director->getVisibleSize());
}

}  // namespace
}  // namespace enginetest
