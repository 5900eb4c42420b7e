// The screens table: which class builds each screen.
#include "game/flow/screen_table.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/kit/bonus_level_loading.h"
#include "game/menus/game_help.h"
#include "game/menus/game_menu.h"
#include "game/menus/game_options.h"
#include "game/progression/level_select.h"
#include "game/progression/pause_and_level.h"
#include "game/progression/select_topic.h"
#include "game/shell/loading_scene.h"
#include "game/snake/eat_snake_scene.h"

namespace game {

ScreenTable gameScreens() {
    ScreenTable t;
    t.loading = [](GameSession&) { return LoadingScene::createScene(); };
    t.gameMenu = [](GameSession& s) { return GameMenu::createScene(s); };
    t.gameHelp = [](GameSession&) { return GameHelp::createScene(); };
    t.selectTopic = [](GameSession&) { return SelectTopic::createScene(); };
    t.levelSelect = [](GameSession& s) { return LevelSelect::createScene(s); };
    t.bonusLevelLoading = [](GameSession& s) {
        return BonusLevelLoading::createScene(s, engine::Director::getInstance()->getRandom());
    };
    t.eatSnake = [](GameSession& s) { return EatSnakeScene::createScene(s); };
    t.pauseAndLevel = [](GameSession&) { return PauseAndLevel::createScene(); };
    t.gameOptions = [](GameSession& s) { return GameOptions::createScene(s); };
    return t;
}

void installGame(GameSession& session) {
    GameSceneManager::install(session, gameScreens());
}

}  // namespace game
