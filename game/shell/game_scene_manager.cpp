// Scene navigation: sounds, transitions and the screens' scene-creation functions.
#include "game/shell/game_scene_manager.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "game/shell/loading_scene.h"
#include "game/shell/placeholder_scenes.h"
#include "game/shell/res_audio.h"
#include "game/shell/res_img.h"
#include "game/snake/eat_snake_scene.h"

namespace game {

namespace {

constexpr float kMenuFade = 2.0f;
constexpr float kSceneChange = 1.0f;

engine::Director* director() {
    return engine::Director::getInstance();
}

void stopMusic() {
    if (engine::AudioEngine* audio = director()->getAudioEngine()) audio->stopBackgroundMusic();
}

}  // namespace

namespace screens {

// The one place where each screen's scene is made. Screens of later work are
// placeholders until their own class exists; switch each line to the real
// scene-creation function when it lands.
engine::Ptr<engine::Scene> createLoadingScene() {
    return LoadingScene::createScene();
}
engine::Ptr<engine::Scene> createGameMenuScene() {
    return placeholders::createGameMenuScene();
}
engine::Ptr<engine::Scene> createGameHelpScene() {
    return placeholders::createGameHelpScene();
}
engine::Ptr<engine::Scene> createSelectTopicScene() {
    return placeholders::createSelectTopicScene();
}
engine::Ptr<engine::Scene> createLevelSelectScene() {
    return placeholders::createLevelSelectScene();
}
engine::Ptr<engine::Scene> createBonusLevelLoadingScene() {
    return placeholders::createBonusLevelLoadingScene();
}
engine::Ptr<engine::Scene> createEatSnakeScene() {
    return EatSnakeScene::createScene();
}
engine::Ptr<engine::Scene> createPauseAndLevelScene() {
    return placeholders::createPauseAndLevelScene();
}
void prepareCatalogs() {
    // Once per engine: the tile frames stay in the cache once read.
    if (!director()->getSpriteFrameCache()->getSpriteFrameByName("block_white.png")) {
        ResImg::getInstance()->prepare();
        ResAudio::getInstance()->prepare();
    }
}
void chooseLevel(int topic, int level) {
    Store store = Store::current();
    store.setInt(keys::kTopicID, topic);
    store.setBool(keys::kIsFromLevelSel, true);
    EatSnakeScene::setLevel(topic, level);
}

}  // namespace screens

void GameSceneManager::goGameMenuScene() {
    ResAudio::getInstance()->effReturn();
    stopMusic();
    director()->replaceScene(
        engine::TransitionFade::create(kMenuFade, screens::createGameMenuScene()));
}

void GameSceneManager::goGameHelpScene() {
    director()->setDepthTest(false);
    director()->replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createGameHelpScene()));
}

void GameSceneManager::goSelectTopicScene() {
    director()->setDepthTest(false);
    director()->replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createSelectTopicScene()));
}

void GameSceneManager::goBonusLevelLoadingScene() {
    director()->setDepthTest(false);
    director()->replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createBonusLevelLoadingScene()));
}

void GameSceneManager::goGameEatSnakeScene() {
    stopMusic();
    director()->replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createEatSnakeScene()));
}

void GameSceneManager::goLevelSelectScene() {
    ResAudio::getInstance()->effAtlas();
    director()->replaceScene(
        engine::TransitionCrossFade::create(kSceneChange, screens::createLevelSelectScene()));
}

void GameSceneManager::goToSelfScene(GameID id) {
    if (id != kGameSnake) return;
    director()->replaceScene(
        engine::TransitionJumpZoom::create(kSceneChange, screens::createEatSnakeScene()));
}

void GameSceneManager::goToBackScene(GameID id) {
    switch (id) {
        case kGameSnake:
            director()->replaceScene(engine::TransitionCrossFade::create(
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
    if (director()->getSceneStackSize() > 1) return;
    director()->pushScene(
        engine::TransitionCrossFade::create(kSceneChange, screens::createPauseAndLevelScene()));
}

}  // namespace game
