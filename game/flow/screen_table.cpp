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

// Fills a table with one small function per screen and builds no screen itself. An entry runs its
// class's createScene only when it is called, with the context handed in at that moment, so the
// lambdas capture nothing and the table can be copied or returned freely.
ScreenTable gameScreens() {
    ScreenTable t;
    t.loading = [](const ScreenContext& c) { return LoadingScene::createScene(c); };
    t.gameMenu = [](const ScreenContext& c) { return GameMenu::createScene(c); };
    t.gameHelp = [](const ScreenContext& c) { return GameHelp::createScene(c); };
    t.selectTopic = [](const ScreenContext& c) { return SelectTopic::createScene(c); };
    t.levelSelect = [](const ScreenContext& c) { return LevelSelect::createScene(c); };
    t.bonusLevelLoading = [](const ScreenContext& c) { return BonusLevelLoading::createScene(c); };
    t.eatSnake = [](const ScreenContext& c) { return EatSnakeScene::createScene(c); };
    t.pauseAndLevel = [](const ScreenContext& c) { return PauseAndLevel::createScene(c); };
    t.gameOptions = [](const ScreenContext& c) { return GameOptions::createScene(c); };
    return t;
}

const ScreenContext& installGame(GameSession& session) {
    engine::Director* director = engine::Director::getInstance();
    return GameSceneManager::install(*director, director->getRandom(), session, gameScreens());
}

}  // namespace game
