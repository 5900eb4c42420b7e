// Scene navigation: every change of screen goes through these functions.
#pragma once

#include "engine/core/ref.h"
#include "game/shell/store_keys.h"

namespace engine {
class Scene;
}

namespace game {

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

    GameSceneManager() = delete;
};

// The scene-creation functions of the screens, without any transition (the
// navigation above, the first scene of the launch and the script driver's
// jumps). Screens that are not built yet give a placeholder scene.
namespace screens {
engine::Ptr<engine::Scene> createLoadingScene();
engine::Ptr<engine::Scene> createGameMenuScene();
engine::Ptr<engine::Scene> createGameHelpScene();
engine::Ptr<engine::Scene> createSelectTopicScene();
engine::Ptr<engine::Scene> createLevelSelectScene();
engine::Ptr<engine::Scene> createBonusLevelLoadingScene();
engine::Ptr<engine::Scene> createEatSnakeScene();
engine::Ptr<engine::Scene> createPauseAndLevelScene();
// What the loading screen prepares (the tile atlas, the music); a jump
// straight to a later screen runs it first.
void prepareCatalogs();
// Hands a level to the next level scene as the atlas's start does with a
// chosen card: the topic stored, "isFromLevelSel" set, the level given to
// EatSnakeScene::setLevel.
void chooseLevel(int topic, int level);
}  // namespace screens

}  // namespace game
