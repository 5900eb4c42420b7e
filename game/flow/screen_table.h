// The one place that knows every screen of the game.
#pragma once

#include "game/shell/game_scene_manager.h"

namespace engine {
class Random;
}

namespace game {

// Each screen's scene-creation function, for navigation to install; the
// screens that draw take the given generator, which must outlive the table.
ScreenTable gameScreens(engine::Random& random);

// Installs the game's screens, drawing from the director's generator, and the
// given session into navigation: what the app does at start-up and what a
// test does for each case.
void installGame(GameSession& session);

}  // namespace game
