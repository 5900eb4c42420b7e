// The screens table: which class builds each screen.
#include "game/flow/screen_table.h"

#include "engine/core/scene.h"
#include "game/flow/placeholder_scenes.h"
#include "game/shell/loading_scene.h"
#include "game/snake/eat_snake_scene.h"

namespace game {

// Fills a table with one function per screen and hands it, together with the session, to the scene
// manager. No scene is built while the table is being filled, since an entry's body runs only when
// the entry is called.
ScreenTable gameScreens() {
    ScreenTable t;
    t.loading = [](GameSession&) { return LoadingScene::createScene(); };
    t.gameMenu = [](GameSession&) { return placeholders::createGameMenuScene(); };
    t.gameHelp = [](GameSession&) { return placeholders::createGameHelpScene(); };
    t.selectTopic = [](GameSession&) { return placeholders::createSelectTopicScene(); };
    t.levelSelect = [](GameSession&) { return placeholders::createLevelSelectScene(); };
    t.bonusLevelLoading = [](GameSession&) { return placeholders::createBonusLevelLoadingScene(); };
    // The snake scene alone is given the session; the other entries ignore theirs.
    t.eatSnake = [](GameSession& s) { return EatSnakeScene::createScene(s); };
    t.pauseAndLevel = [](GameSession&) { return placeholders::createPauseAndLevelScene(); };
    return t;
}

void installGame(GameSession& session) {
    // A fresh table is built for each install.
    GameSceneManager::install(session, gameScreens());
}

}  // namespace game
