// The application object's launch, background and foreground handlers.
#include "game/shell/app_delegate.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/services/plugin_channel.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/save_notice.h"

namespace game {

// Launches the game and turns leaving and returning into a level pause, silence and a stopped
// loop. Launch readies the view and frame rate, runs the first scene and then loads the plugins.
// Focus and background events share the `quieted` flag, so losing focus and then going to the
// background silences the sound just once.
void AppDelegate::initGLContextAttrs() {
    attrs = GLContextAttrs{};
}

void AppDelegate::setFirstScene(std::function<engine::Ptr<engine::Scene>()> factory) {
    firstScene = std::move(factory);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::GLView* view = director.getOpenGLView();
    if (!view) {
        // A recreated activity (or the desktop window) brings its own view; reuse it.
        auto created = engine::GLView::createWithRect(
            kViewName, engine::Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f);
        director.setOpenGLView(created);
        view = created;
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  engine::ResolutionPolicy::FixedWidth);

    // A write that fails later (a full disk) is told over whatever screen is up.
    director.setNotificationNode(SavingOffNotice::create(director));
    director.runWithScene(firstScene ? firstScene() : screens::createLoadingScene());
    PluginChannel::getInstance()->loadPlugins();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    quiet();
    director.stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    director.startAnimation();
    unquiet();
}

void AppDelegate::applicationDidLoseFocus() {
    quiet();
}

void AppDelegate::applicationDidGainFocus() {
    unquiet();
}

void AppDelegate::quiet() {
    // A level pauses each time (the player may have resumed it meanwhile).
    session.pauseLevel();
    if (quieted) return;
    quieted = true;
    if (engine::AudioEngine* audio = director.getAudioEngine()) {
        audio->pauseBackgroundMusic();
        audio->stopAllEffects();
    }
}

void AppDelegate::unquiet() {
    if (!quieted) return;
    quieted = false;
    if (engine::AudioEngine* audio = director.getAudioEngine()) audio->resumeBackgroundMusic();
}

}  // namespace game
