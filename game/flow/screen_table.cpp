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

ScreenTable gameScreens(engine::Random& random) {
    ScreenTable t;
    t.loading = [&random](GameSession&) { return LoadingScene::createScene(random); };
    t.gameMenu = [&random](GameSession& s) { return GameMenu::createScene(s, random); };
    t.gameHelp = [](GameSession&) { return GameHelp::createScene(); };
    t.selectTopic = [](GameSession&) { return SelectTopic::createScene(); };
    t.levelSelect = [&random](GameSession& s) { return LevelSelect::createScene(s, random); };
    t.bonusLevelLoading = [&random](GameSession& s) {
        return BonusLevelLoading::createScene(s, random);
    };
    t.eatSnake = [&random](GameSession& s) { return EatSnakeScene::createScene(s, random); };
    t.pauseAndLevel = [](GameSession&) { return PauseAndLevel::createScene(); };
    t.gameOptions = [](GameSession& s) { return GameOptions::createScene(s); };
    return t;
}

void installGame(GameSession& session) {
    engine::Director* director = engine::Director::getInstance();
    GameSceneManager::install(session, gameScreens(director->getRandom()));
}

}  // namespace game
