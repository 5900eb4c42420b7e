// Autoplayer: the bot at the controls of the whole game, one frame at a time — a level it
// plays, the results board it leaves, and on other screens the way back into a level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/level_bot.h"

namespace engine {
class Director;
class Random;
class Scene;
}  // namespace engine

namespace game::autoplay {

// A screen the bot goes to by itself rather than through input, in words:
// "menu", "topics", "atlas", "bonus", "help", "pause" or "level T L".
using Jump = std::vector<std::string>;
// Goes there, through the game's own navigation; false for words it does not know.
bool performJump(const Jump& jump);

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
    Autoplayer(engine::Director& director, Mode mode, engine::Random* roamDraws = nullptr);

    // Before each frame: at most once per frame however often it is called.
    void beforeFrame();

    // The level running now (also while its results board shows), or null.
    EatSnakeScene* level() const;
    LevelBot& bot() { return levelBot; }
    // Told of every jump just before it is made (a recorder keeps them: they are
    // the bot's input that does not go through the event dispatcher).
    void setJumpObserver(std::function<void(const Jump&)> observer) {
        onJump = std::move(observer);
    }
    int levelsPlayed() const { return levelsStarted; }
    int levelsWon() const { return wins; }

  private:
    void onLevel(EatSnakeScene& level, double now);
    void onOtherScreen(double now);
    void startFrontierLevel();
    void roamSomewhere();
    void jump(const Jump& to);
    int draw(int m);

    engine::Director& director;
    Mode mode;
    engine::Random* roam;
    LevelBot levelBot;
    std::function<void(const Jump&)> onJump;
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
