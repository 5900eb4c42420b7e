// The screen context: what every screen and its kit are handed when they are built.
#pragma once

#include "game/shell/store_keys.h"

namespace engine {
class Director;
class Random;
}  // namespace engine

namespace game {

class Navigation;
struct GameSession;
struct ScreenTable;
class TextTables;

// The running game as a screen sees it. The app (or a test) owns every part
// and keeps it alive longer than any screen built from it; navigation hands
// it to each screen it builds, the screen keeps a copy for its whole life and
// passes it on to its kit and layers, so that nothing in the game reaches for
// a process-wide instance.
struct ScreenContext {
    // Scene stack and its end, window and visible sizes, clock, event
    // dispatcher, caches, audio and settings.
    engine::Director& director;
    // Every draw of the game comes from it.
    engine::Random& random;
    // The level choice and the hooks that travel from screen to screen.
    GameSession& session;
    // The screen changes the kit asks for (a test may put its own in place).
    Navigation& navigation;
    // How each screen's scene is made.
    const ScreenTable& screens;
    // The text tables, read once for the whole game.
    TextTables& texts;

    // The director's settings as the game's store (kept in memory when the
    // app set none).
    Store store() const { return Store::of(director); }
};

}  // namespace game
