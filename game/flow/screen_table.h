// The one place that knows every screen of the game.
#pragma once

#include "game/shell/game_scene_manager.h"

namespace game {

// Each screen's scene-creation function, for navigation to install; each is
// built from the context navigation hands it.
ScreenTable gameScreens();

// Installs the game's screens into navigation with the running director, its
// generator and the given session: what the app does at start-up and what a
// test does for each case. Returns the context every screen is handed.
const ScreenContext& installGame(GameSession& session);

}  // namespace game
