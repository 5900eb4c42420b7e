// The running game's owner: found through the director, made on first use.
#include "game/shell/game_world.h"

#include <memory>

namespace game {

void NavigationRouter::goToSelfScene(GameID id) {
    if (replaced) return replaced->goToSelfScene(id);
    GameSceneManager::goToSelfScene(id);
}
void NavigationRouter::goToBackScene(GameID id) {
    if (replaced) return replaced->goToBackScene(id);
    GameSceneManager::goToBackScene(id);
}
void NavigationRouter::goToPauseScene(GameID id) {
    if (replaced) return replaced->goToPauseScene(id);
    GameSceneManager::goToPauseScene(id);
}
void NavigationRouter::goBonusLevelLoadingScene() {
    if (replaced) return replaced->goBonusLevelLoadingScene();
    GameSceneManager::goBonusLevelLoadingScene();
}
void NavigationRouter::goGameEatSnakeScene() {
    if (replaced) return replaced->goGameEatSnakeScene();
    GameSceneManager::goGameEatSnakeScene();
}

GameWorld::GameWorld(engine::Director& d) : AppServices(d), audio(d), images(d) {
    use(d.getRandom(), fallbackSession);
}

void GameWorld::use(engine::Random& random, GameSession& session) {
    context.emplace(ScreenContext{getDirector(), random, session, navigation, table, texts});
}

GameWorld& GameWorld::of(engine::Director& d) {
    engine::AppContext* held = d.getAppContext();
    if (auto* w = dynamic_cast<GameWorld*>(held)) return *w;
    auto made = std::make_unique<GameWorld>(d);
    // A service asked for before the game was installed stays the same object.
    if (auto* services = dynamic_cast<AppServices*>(held)) made->adopt(*services);
    GameWorld& w = *made;
    d.setAppContext(std::move(made));
    return w;
}

GameWorld& GameWorld::running() {
    // Navigation and the catalogs are static helpers called with nothing in
    // hand: they find the running game through the one director.
    return of(*engine::Director::getInstance());
}

}  // namespace game
