// The one place that knows every screen of the game.
#pragma once

#include "game/shell/game_scene_manager.h"

namespace game {

// Each screen's scene-creation function, for navigation to install.
ScreenTable gameScreens();

// Installs the game's screens and the given session into navigation: what the
// app does at start-up and what a test does for each case.
void installGame(GameSession& session);

}  // namespace game
