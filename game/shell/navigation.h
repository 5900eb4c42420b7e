// The screen changes the kit and the screens built on it may ask for: a narrow view of navigation.
#pragma once

#include "game/shell/store_keys.h"

namespace game {

// What a screen built on the kit needs of navigation, and nothing of how
// screens are made or installed. The running game's navigation serves it;
// a test may put its own in place to see what was asked.
class Navigation {
  public:
    virtual ~Navigation() = default;
    virtual void goToSelfScene(GameID id) = 0;   // replay or next level
    virtual void goToBackScene(GameID id) = 0;   // the level's return button
    virtual void goToPauseScene(GameID id) = 0;  // the level's pause button
    virtual void goBonusLevelLoadingScene() = 0;
    virtual void goGameEatSnakeScene() = 0;
};

// The navigation in use: the game's own unless one was set.
Navigation& navigation();
// Puts another navigation in place (null: the game's own again).
void setNavigation(Navigation* other);

}  // namespace game
