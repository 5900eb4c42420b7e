// Scene navigation: sounds, transitions and the screens' scene-creation functions.
#include "game/shell/game_scene_manager.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/platform/log.h"
#include "game/shell/game_world.h"
#include "game/shell/navigation.h"
#include "game/shell/pause_tree.h"
#include "game/shell/res_audio.h"
#include "game/shell/res_img.h"

namespace game {

namespace {

// Turns a navigation request into a director call: a go function may play or stop sound, has a
// screens function build the next scene, then replaces or pushes it, usually inside a transition.
// The screens functions take their factory from the running GameWorld's table and call it with the
// installed context, so install() has to fill that table before the first real screen is built.
// World, context and session are looked up through the one director at each call; nothing is
// cached here.
constexpr float kMenuFade = 2.0f;
constexpr float kSceneChange = 1.0f;

GameWorld& world() {
    return GameWorld::running();
}

// A screen the table does not name gives an empty scene and one warning, so
// a half-wired test or tool sees what is missing instead of crashing.
engine::Ptr<engine::Scene> build(const ScreenTable::Factory& factory, const char* name) {
    if (!factory) {
        engine::logWarning("no screen installed for %s", name);
        return engine::Scene::create();
    }
    return factory(GameSceneManager::context());
}

void stopMusic() {
    if (engine::AudioEngine* audio = GameSceneManager::context().director.getAudioEngine())
        audio->stopBackgroundMusic();
}

}  // namespace

namespace screens {

engine::Ptr<engine::Scene> createLoadingScene() {
    return build(world().screenTable().loading, "loading");
}
engine::Ptr<engine::Scene> createGameMenuScene() {
    return build(world().screenTable().gameMenu, "GameMenu");
}
engine::Ptr<engine::Scene> createGameOptionsScene() {
    return build(world().screenTable().gameOptions, "GameOptions");
}
engine::Ptr<engine::Scene> createGameHelpScene() {
    return build(world().screenTable().gameHelp, "GameHelp");
}
engine::Ptr<engine::Scene> createSelectTopicScene() {
    return build(world().screenTable().selectTopic, "SelectTopic");
}
engine::Ptr<engine::Scene> createLevelSelectScene() {
    return build(world().screenTable().levelSelect, "LevelSelect");
}
engine::Ptr<engine::Scene> createBonusLevelLoadingScene() {
    return build(world().screenTable().bonusLevelLoading, "BonusLevelLoading");
}
engine::Ptr<engine::Scene> createEatSnakeScene() {
    return build(world().screenTable().eatSnake, "EatSnakeScene");
}
engine::Ptr<engine::Scene> createPauseAndLevelScene() {
    return build(world().screenTable().pauseAndLevel, "PauseAndLevel");
}
void prepareCatalogs() {
    // Once per engine: the tile frames stay in the cache once read.
    if (!GameSceneManager::context().director.getSpriteFrameCache()->getSpriteFrameByName(
            "block_white.png")) {
        // That one frame decides for both catalogs: when it is cached, the audio prepare is
        // skipped along with the image one.
        ResImg::getInstance()->prepare();
        ResAudio::getInstance()->prepare();
    }
}
// The topic is written twice, the level once: chooseLevel(2, 5) puts 2 in the store and in
// currentTopic, while 5 goes to gameLevelNum alone. Neither number is checked, so the caller must
// pass a valid pair.
void chooseLevel(int topic, int level) {
    const ScreenContext& context = GameSceneManager::context();
    Store store = context.store();
    store.setInt(keys::kTopicID, topic);
    store.setBool(keys::kIsFromLevelSel, true);
    GameSession& session = context.session;
    session.currentTopic = topic;
    session.gameLevelNum = level;
}

}  // namespace screens

Navigation& navigation() {
    return world().router();
}

// Null brings back the game's own navigation. The router keeps the bare pointer, so a replacement
// must stay alive until it is reset.
void setNavigation(Navigation* other) {
    world().router().replaceWith(other);
}

const ScreenContext& GameSceneManager::install(engine::Director& director, engine::Random& random,
                                               GameSession& session, ScreenTable table) {
    GameWorld& w = GameWorld::of(director);
    // The table goes in before use(), which builds the context from the world's state.
    w.screenTable() = std::move(table);
    w.use(random, session);
    return w.getContext();
}

const ScreenContext& GameSceneManager::context() {
    return world().getContext();
}

GameSession& GameSceneManager::session() {
    return context().session;
}

void GameSceneManager::goGameMenuScene() {
    ResAudio::getInstance()->effReturn();
    stopMusic();
    // The menu is built right here, as an argument, while the old screen is still running; the
    // director receives a finished scene.
    context().director.replaceScene(
        engine::TransitionFade::create(kMenuFade, screens::createGameMenuScene()));
}

void GameSceneManager::goGameHelpScene() {
    context().director.setDepthTest(false);
    context().director.replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createGameHelpScene()));
}

void GameSceneManager::goSelectTopicScene() {
    context().director.setDepthTest(false);
    context().director.replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createSelectTopicScene()));
}

void GameSceneManager::goBonusLevelLoadingScene() {
    context().director.setDepthTest(false);
    context().director.replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createBonusLevelLoadingScene()));
}

void GameSceneManager::goGameEatSnakeScene() {
    // Stopped before the level is built, so music the new level starts is not cut off by this
    // call.
    stopMusic();
    context().director.replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createEatSnakeScene()));
}

void GameSceneManager::goLevelSelectScene() {
    ResAudio::getInstance()->effAtlas();
    context().director.replaceScene(
        engine::TransitionCrossFade::create(kSceneChange, screens::createLevelSelectScene()));
}

// Unlike goGameEatSnakeScene(), a replay does not stop the music, so the topic music can run on
// into the new level.
void GameSceneManager::goToSelfScene(GameID id) {
    if (id != kGameSnake) return;
    context().director.replaceScene(
        engine::TransitionJumpZoom::create(kSceneChange, screens::createEatSnakeScene()));
}

void GameSceneManager::goToBackScene(GameID id) {
    switch (id) {
        case kGameSnake:
            // The same screen and transition as goLevelSelectScene(), but without its atlas sound.
            context().director.replaceScene(engine::TransitionCrossFade::create(
                kSceneChange, screens::createLevelSelectScene()));
            break;
        case kGameTwo:
        case kGameFour:
            goGameMenuScene();
            break;
        default:
            break;
    }
}

void GameSceneManager::goToPauseScene(GameID id) {
    if (id != kGameSnake) return;
    // The pause screen is the only pushed scene: a second pause (two taps in
    // one frame) would need a second resume.
    if (context().director.getSceneStackSize() > 1) return;
    // The board stops on this very frame, not when the cross-fade ends: its
    // tick, time bar, spawns and moves would run on for a second under it.
    // Entering the stage again on the pop resumes it.
    engine::Scene* under = context().director.getRunningScene();
    // A pause 0.4 s into a level's 1 s fade finds the transition running; the incoming level
    // inside it is the tree to freeze.
    if (auto* t = dynamic_cast<engine::TransitionScene*>(under)) under = t->getInScene();
    setPausedTree(under, true);
    context().director.pushScene(
        engine::TransitionCrossFade::create(kSceneChange, screens::createPauseAndLevelScene()));
}

// Nothing is frozen here, unlike in goToPauseScene(). Opened from the pause screen, this makes the
// stack three deep: level, pause, options.
void GameSceneManager::goOptionsScene() {
    context().director.pushScene(screens::createGameOptionsScene());
}

}  // namespace game
