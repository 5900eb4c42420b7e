// Autoplayer: the bot at the controls of the whole game, one frame at a time — a level it
// plays, the results board it leaves, and on other screens the way back into a level.
#pragma once

#include "game/autoplay/level_bot.h"

namespace engine {
class Random;
class Scene;
}  // namespace engine

namespace game::autoplay {

class Autoplayer {
  public:
    enum class Mode {
        // Plays the running level and nothing else.
        Level,
        // The desktop's attract mode: levels at the frontier, one after another.
        Attract,
        // Wanders: random screens, pauses, taps and levels, for soak runs.
        Roam,
    };
    // `roamDraws` (needed for Roam) decides where to wander; the game's own
    // generator is left to the game.
    explicit Autoplayer(Mode mode, engine::Random* roamDraws = nullptr);

    // Before each frame: at most once per frame however often it is called.
    void beforeFrame();

    // The level running now (also while its results board shows), or null.
    EatSnakeScene* level() const;
    LevelBot& bot() { return levelBot; }
    int levelsPlayed() const { return levelsStarted; }
    int levelsWon() const { return wins; }

  private:
    void onLevel(EatSnakeScene& level, double now);
    void onOtherScreen(double now);
    void startFrontierLevel();
    void roamSomewhere();
    int draw(int m);

    Mode mode;
    engine::Random* roam;
    LevelBot levelBot;
    uint64_t screen = 0;     // the running scene last frame (its serial)
    double screenSince = 0;  // game seconds when it came
    double endedAt = -1;     // when the level's end was first seen
    unsigned lastFrame = ~0u;
    double dwell = 2;  // seconds to stay on the current screen
    bool pausedOnce = false;
    int levelsStarted = 0;
    int wins = 0;
};

}  // namespace game::autoplay
