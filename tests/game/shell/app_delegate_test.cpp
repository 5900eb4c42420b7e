// Launch: view reuse, frame rate, design resolution, first scene, plugins; background.
#include "game/shell/app_delegate.h"

#include <gtest/gtest.h>

#include "engine/assets/texture_cache.h"
#include "game/shell/loading_scene.h"
#include "platform/channel_agent.h"
#include "platform/startup_hook.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::testing {
namespace {

// The channel agent and the bridge are shared by the whole process, so both are reset around each
// test; a launch would otherwise find plugins started or a VM handed over by an earlier one.
class LaunchTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::agent::ChannelAgent::getInstance()->reset();
        engine::agent::AgentBridge::reset();
    }
    void TearDown() override {
        engine::agent::ChannelAgent::getInstance()->reset();
        engine::agent::AgentBridge::reset();
        ShellTest::TearDown();
    }
};

TEST_F(LaunchTest, ReusesTheViewTheDirectorAlreadyHolds) {
    // The frame differs from the 480 by 320 of a view the launch creates itself, so a replaced
    // view would show.
    auto existing = engine::GLView::createWithRect("existing", engine::Rect(0, 0, 450, 800));
    director->setOpenGLView(existing);
    // Statistics on and 30 frames a second are the opposite of what the launch must set, so the
    // checks below cannot pass on values left as they were.
    director->setDisplayStats(true);
    director->setAnimationInterval(1.0 / 30);

    AppDelegate app(*director);
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    EXPECT_EQ(director->getOpenGLView(), existing.get());
    EXPECT_EQ(existing->getViewName(), "existing");
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(existing->getDesignResolutionSize().width, 480);
    // Fixed width: 480 units across, the height follows the window's aspect.
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 480);
    // The window is 450 by 800, so 480 units across give 480 * 800 / 450, about 853.3 units of
    // height.
    EXPECT_NEAR(director->getVisibleSize().height, 480.0f * 800 / 450, 0.5f);
}

TEST_F(LaunchTest, CreatesTheNamedViewWhenThereIsNone) {
    // The launch creates a view only when the director has none, so this precondition decides
    // which path is tested.
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    AppDelegate app(*director);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "vantle");
    EXPECT_EQ(view->getFrameSize(), engine::Size(480, 320));
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(480, 320));
}

TEST_F(LaunchTest, RunsTheLoadingScreenFirstAndStartsTheChannelPlugins) {
    setPortraitView();
    AppDelegate app(*director);
    // The context attributes are set ahead of the launch, because a view takes them up when it is
    // created.
    app.initGLContextAttrs();
    EXPECT_EQ(app.getGLContextAttrs().depthBits, 24);
    EXPECT_EQ(app.getGLContextAttrs().stencilBits, 8);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // One frame lets the director make the first scene the running one.
    frames(1);

    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running->getChildren().front().get()), nullptr);
    EXPECT_TRUE(engine::agent::ChannelAgent::getInstance()->isStarted());
    int invoked = 0;
    // rfind with position 0 matches only at the start of the line, so this is a prefix test; the
    // bool adds 1 for each hit.
    for (const auto& l : logs) invoked += l.rfind("Load plugins invoked", 0) == 0;
    EXPECT_EQ(invoked, 2);
    // Waits until the texture queue is empty, so that no load begun by the loading screen is still
    // going on during teardown.
    director->getTextureCache()->waitForQueue();
}

TEST_F(LaunchTest, ChosenFirstSceneReplacesTheLoadingScreen) {
    setPortraitView();
    AppDelegate app(*director);
    auto chosen = engine::Scene::create();
    // The lambda holds its own reference to the scene, and the launch must run that very scene,
    // not a copy or the loading screen.
    app.setFirstScene([chosen] { return chosen; });
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(1);
    EXPECT_EQ(director->getRunningScene(), chosen.get());
}

TEST_F(LaunchTest, BackgroundStopsTheAnimationAndForegroundRestartsIt) {
    setPortraitView();
    AppDelegate app(*director);
    app.setFirstScene([] { return engine::Scene::create(); });
    app.applicationDidFinishLaunching();
    // Music has to be playing before the switch, otherwise its return could not be told from
    // silence.
    audio->playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // Quiet while away, the same piece again on return.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getCurrentMusic(), "ResAudio/bgm_fight.mp3");
}

// Focus may go and come several times (and with a minimise in between): the
// music is paused once and resumed once.
TEST_F(LaunchTest, FocusLossQuietsTheMusicOnceAndItsReturnResumesIt) {
    setPortraitView();
    AppDelegate app(*director);
    int pauses = 0;
    // The hook counts into a local variable, which is declared after app and captured by
    // reference.
    app.getSession().setPauseHook(&pauses, [&pauses] { ++pauses; });
    app.setFirstScene([] { return engine::Scene::create(); });
    app.applicationDidFinishLaunching();
    audio->playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
    // Forgets the calls made so far, so only those caused by the focus and background changes are
    // counted.
    audio->clearCalls();
    // Focus is lost before the app goes to the background, and comes back after it: two leaving
    // events and two returning ones.
    app.applicationDidLoseFocus();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(pauses, 2);  // the level is asked each time; it pauses only once
    app.applicationWillEnterForeground();
    app.applicationDidGainFocus();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    int resumes = 0;
    for (const auto& c : audio->getCalls()) resumes += c.op == "resumeMusic";
    // The first return resumes the music; the second finds it already playing and must not resume
    // it again.
    EXPECT_EQ(resumes, 1);
}

TEST_F(LaunchTest, StartupHookLogsThenCreatesTheAppThenHandsOverTheVM) {
    int vm = 0;
    // Starts as true, so the check for false passes only if the creation callback really ran and
    // saw no hand-over yet.
    bool handedOverAtCreation = true;
    size_t logsAtCreation = 0;
    // The state is captured inside the callback, since afterwards the VM has been handed over and
    // the order could no longer be seen.
    engine::agent::onNativeLibraryLoaded(engine::agent::HostEnvironment{&vm}, [&] {
        handedOverAtCreation = engine::agent::AgentBridge::hasBeenHandedOver();
        logsAtCreation = logs.size();
    });
    // At least one line was logged before the app was created; this also ensures that front() has
    // an element.
    ASSERT_GE(logsAtCreation, 1u);
    EXPECT_EQ(logs.front().rfind("D/main: ", 0), 0u) << logs.front();
    EXPECT_FALSE(handedOverAtCreation);
    EXPECT_TRUE(engine::agent::AgentBridge::hasBeenHandedOver());
    // Only the address matters: the bridge must give back the pointer it was handed, so a plain
    // int serves as the VM.
    EXPECT_EQ(engine::agent::AgentBridge::getJavaVM(), &vm);
}

}  // namespace
}  // namespace game::testing
