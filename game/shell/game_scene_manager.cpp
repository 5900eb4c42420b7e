// Scene navigation: sounds, transitions and the screens' scene-creation functions.
#include "game/shell/game_scene_manager.h"

#include <memory>
#include <optional>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/platform/log.h"
#include "game/shell/navigation.h"
#include "game/shell/pause_tree.h"
#include "game/shell/res_audio.h"
#include "game/shell/res_img.h"

namespace game {

namespace {

constexpr float kMenuFade = 2.0f;
constexpr float kSceneChange = 1.0f;

// The game's own navigation as the kit sees it, or the one a test put in its
// place: screens keep a reference to this router, so a replacement made after
// they were built still takes effect.
class NavigationRouter : public Navigation {
  public:
    Navigation* replaced = nullptr;

    void goToSelfScene(GameID id) override {
        if (replaced) return replaced->goToSelfScene(id);
        GameSceneManager::goToSelfScene(id);
    }
    void goToBackScene(GameID id) override {
        if (replaced) return replaced->goToBackScene(id);
        GameSceneManager::goToBackScene(id);
    }
    void goToPauseScene(GameID id) override {
        if (replaced) return replaced->goToPauseScene(id);
        GameSceneManager::goToPauseScene(id);
    }
    void goBonusLevelLoadingScene() override {
        if (replaced) return replaced->goBonusLevelLoadingScene();
        GameSceneManager::goBonusLevelLoadingScene();
    }
    void goGameEatSnakeScene() override {
        if (replaced) return replaced->goGameEatSnakeScene();
        GameSceneManager::goGameEatSnakeScene();
    }
};

// What navigation knows of the running game, kept by the director the app
// built, so that a new director (each test) starts with nothing installed.
struct GameWorld : engine::AppContext {
    // Before any install (a tool that builds one scene by hand) the
    // director's generator and this session stand in, so nothing reads
    // through a null pointer.
    explicit GameWorld(engine::Director& d) { use(d, d.getRandom(), fallbackSession); }
    void use(engine::Director& d, engine::Random& random, GameSession& session) {
        context.emplace(ScreenContext{d, random, session, navigation, table});
    }

    GameSession fallbackSession;
    ScreenTable table;
    NavigationRouter navigation;
    std::optional<ScreenContext> context;
};

GameWorld& world(engine::Director& d) {
    auto* w = dynamic_cast<GameWorld*>(d.getAppContext());
    if (!w) {
        auto made = std::make_unique<GameWorld>(d);
        w = made.get();
        d.setAppContext(std::move(made));
    }
    return *w;
}

// Navigation is a set of static functions called with nothing in hand: it
// finds the running game through the one director.
GameWorld& world() {
    return world(*engine::Director::getInstance());
}

engine::Director& director() {
    return world().context->director;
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
    if (engine::AudioEngine* audio = director().getAudioEngine()) audio->stopBackgroundMusic();
}

}  // namespace

namespace screens {

engine::Ptr<engine::Scene> createLoadingScene() {
    return build(world().table.loading, "loading");
}
engine::Ptr<engine::Scene> createGameMenuScene() {
    return build(world().table.gameMenu, "GameMenu");
}
engine::Ptr<engine::Scene> createGameOptionsScene() {
    return build(world().table.gameOptions, "GameOptions");
}
engine::Ptr<engine::Scene> createGameHelpScene() {
    return build(world().table.gameHelp, "GameHelp");
}
engine::Ptr<engine::Scene> createSelectTopicScene() {
    return build(world().table.selectTopic, "SelectTopic");
}
engine::Ptr<engine::Scene> createLevelSelectScene() {
    return build(world().table.levelSelect, "LevelSelect");
}
engine::Ptr<engine::Scene> createBonusLevelLoadingScene() {
    return build(world().table.bonusLevelLoading, "BonusLevelLoading");
}
engine::Ptr<engine::Scene> createEatSnakeScene() {
    return build(world().table.eatSnake, "EatSnakeScene");
}
engine::Ptr<engine::Scene> createPauseAndLevelScene() {
    return build(world().table.pauseAndLevel, "PauseAndLevel");
}
void prepareCatalogs() {
    // Once per engine: the tile frames stay in the cache once read.
    if (!director().getSpriteFrameCache()->getSpriteFrameByName("block_white.png")) {
        ResImg::getInstance()->prepare();
        ResAudio::getInstance()->prepare();
    }
}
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
    return world().navigation;
}

void setNavigation(Navigation* other) {
    world().navigation.replaced = other;
}

const ScreenContext& GameSceneManager::install(engine::Director& director, engine::Random& random,
                                               GameSession& session, ScreenTable table) {
    GameWorld& w = world(director);
    w.table = std::move(table);
    w.use(director, random, session);
    return *w.context;
}

const ScreenContext& GameSceneManager::context() {
    return *world().context;
}

GameSession& GameSceneManager::session() {
    return context().session;
}

void GameSceneManager::goGameMenuScene() {
    ResAudio::getInstance()->effReturn();
    stopMusic();
    director().replaceScene(
        engine::TransitionFade::create(kMenuFade, screens::createGameMenuScene()));
}

void GameSceneManager::goGameHelpScene() {
    director().setDepthTest(false);
    director().replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createGameHelpScene()));
}

void GameSceneManager::goSelectTopicScene() {
    director().setDepthTest(false);
    director().replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createSelectTopicScene()));
}

void GameSceneManager::goBonusLevelLoadingScene() {
    director().setDepthTest(false);
    director().replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createBonusLevelLoadingScene()));
}

void GameSceneManager::goGameEatSnakeScene() {
    stopMusic();
    director().replaceScene(
        engine::TransitionFade::create(kSceneChange, screens::createEatSnakeScene()));
}

void GameSceneManager::goLevelSelectScene() {
    ResAudio::getInstance()->effAtlas();
    director().replaceScene(
        engine::TransitionCrossFade::create(kSceneChange, screens::createLevelSelectScene()));
}

void GameSceneManager::goToSelfScene(GameID id) {
    if (id != kGameSnake) return;
    director().replaceScene(
        engine::TransitionJumpZoom::create(kSceneChange, screens::createEatSnakeScene()));
}

void GameSceneManager::goToBackScene(GameID id) {
    switch (id) {
        case kGameSnake:
            director().replaceScene(engine::TransitionCrossFade::create(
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
    if (director().getSceneStackSize() > 1) return;
    // The board stops on this very frame, not when the cross-fade ends: its
    // tick, time bar, spawns and moves would run on for a second under it.
    // Entering the stage again on the pop resumes it.
    engine::Scene* under = director().getRunningScene();
    if (auto* t = dynamic_cast<engine::TransitionScene*>(under)) under = t->getInScene();
    setPausedTree(under, true);
    director().pushScene(
        engine::TransitionCrossFade::create(kSceneChange, screens::createPauseAndLevelScene()));
}

void GameSceneManager::goOptionsScene() {
    director().pushScene(screens::createGameOptionsScene());
}

}  // namespace game
