// Scene navigation: every change of screen goes through these functions.
#pragma once

#include <functional>

#include "engine/base/ref.h"
#include "game/shell/game_session.h"
#include "game/shell/screen_context.h"
#include "game/shell/store_keys.h"

namespace engine {
class Director;
class Random;
class Scene;
}  // namespace engine

namespace game {

// How each screen's scene is made, given the running game. The top of the
// game (the app, or a test) fills it with the real screens, so that
// navigation, and the kit that calls it, include none of them.
struct ScreenTable {
    using Factory = std::function<engine::Ptr<engine::Scene>(const ScreenContext&)>;
    Factory loading, gameMenu, gameHelp, selectTopic, levelSelect, bonusLevelLoading, eatSnake,
        pauseAndLevel, gameOptions;
};

// Replaces the running scene with a freshly built screen under a transition,
// playing or stopping sounds on the way; the pause screen alone is pushed, so
// that popping it resumes the level below. A call only schedules the change:
// the caller's scene stays alive until the transition has finished.
class GameSceneManager {
  public:
    static void goGameMenuScene();           // return sound, music stopped, fade 2 s
    static void goGameHelpScene();           // fade 1 s, depth test off
    static void goSelectTopicScene();        // fade 1 s, depth test off
    static void goBonusLevelLoadingScene();  // fade 1 s, depth test off
    static void goGameEatSnakeScene();       // music stopped, fade 1 s
    static void goLevelSelectScene();        // atlas sound, cross-fade 1 s
    // Id 1: a new level with a jump-zoom; other ids change nothing.
    static void goToSelfScene(GameID id);
    // Id 1: cross-fade to the level select; 2 and 4: the main menu; others nothing.
    static void goToBackScene(GameID id);
    // Id 1: pushes the pause screen with a cross-fade, unless one is already
    // pushed; others nothing.
    static void goToPauseScene(GameID id);
    // Pushes the options screen over the running one (the menu or the pause
    // screen); leaving it pops back there.
    static void goOptionsScene();

    // The running game: the director, generator and session the app owns and
    // the screens it chose, kept by that director; the app installs them once
    // at start-up, a test for each case. The director, generator and session
    // must outlive every scene built from them. Returns the context every
    // screen is then handed.
    static const ScreenContext& install(engine::Director& director, engine::Random& random,
                                        GameSession& session, ScreenTable table);
    // The installed context: for the static helpers that are handed
    // nothing, and for tests that build a screen by hand.
    static const ScreenContext& context();
    static GameSession& session();

    GameSceneManager() = delete;
};

// The scene-creation functions of the installed screens for the installed
// session, without any transition (the navigation above, the first scene of
// the launch and the script driver's jumps).
namespace screens {
engine::Ptr<engine::Scene> createLoadingScene();
engine::Ptr<engine::Scene> createGameMenuScene();
engine::Ptr<engine::Scene> createGameHelpScene();
engine::Ptr<engine::Scene> createSelectTopicScene();
engine::Ptr<engine::Scene> createLevelSelectScene();
engine::Ptr<engine::Scene> createBonusLevelLoadingScene();
engine::Ptr<engine::Scene> createEatSnakeScene();
engine::Ptr<engine::Scene> createPauseAndLevelScene();
engine::Ptr<engine::Scene> createGameOptionsScene();
// What the loading screen prepares (the tile atlas, the music); a jump
// straight to a later screen runs it first.
void prepareCatalogs();
// Hands a level to the next level scene as the atlas's start does with a
// chosen card: the topic stored, "isFromLevelSel" set, the level given to
// the session as EatSnakeScene::setLevel does.
void chooseLevel(int topic, int level);
}  // namespace screens

}  // namespace game
