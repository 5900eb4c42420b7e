// The binary's autoplay modes: one level played headless with a result line, a headless
// roam for soak runs, and the desktop's attract mode.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
}
namespace game::autoplay {
class Autoplayer;
}

namespace game::app {

struct AutoplayOptions {
    bool on = false;
    int64_t seed = 0;
    // Skill levels 1 … 4 stored for every topic before the first screen, when given.
    std::optional<std::array<int, 4>> skills;
    double hours = 0;   // a headless run's length in game hours (0: one game hour)
    bool roam = false;  // that run wanders instead of playing on at the frontier
    // Told of each screen the bot goes to by itself (a recorder keeps them).
    std::function<void(const std::vector<std::string>&)> onJump;
};

// The start of the virtual clock for a seed: seeds are an hour of game time apart,
// longer than any level, so no two seeds replay the same spawns.
int64_t autoplayEpoch(int64_t seed);
// The largest seed: its start clock (seed × 3607 s on), counted in microseconds
// in 64 bits, and the dates read from it stay in range however long the run.
inline constexpr int64_t kMaxAutoplaySeed = int64_t(1) << 30;

// "A,B,C,D" with each 0 … 20; false when the text is not that.
bool parseSkills(const std::string& text, std::array<int, 4>& skills);

// Stores the skill levels for every topic, as if bought on the pause screen.
void storeSkills(const std::array<int, 4>& skills);

// Plays the level the first scene runs until it ends and prints one JSON line:
// topic, level, seed, won, cause of a loss, time left, gold, soldiers, missions.
// 0 when a level was played to its end, 1 otherwise.
int runHeadlessLevel(const AutoplayOptions& options, std::ostream& out);

// Plays from the launch for the given game hours, as the attract mode does (levels at the
// frontier, one after another) or, roaming, through random screens and levels, printing a
// line each game minute (game seconds, levels started, levels won, the screen). 0 at the
// end, also when the game asks to quit.
int runHeadlessFromLaunch(const AutoplayOptions& options, std::ostream& out);

// The desktop attract mode: the bot plays from the menu until a key or a click of
// the player's own, which hands control back for good.
class AttractMode {
  public:
    explicit AttractMode(int64_t seed);
    ~AttractMode();
    // Once per pump of the window's events.
    void beforeFrame();
    // Told of each screen the bot goes to by itself.
    void setJumpObserver(std::function<void(const std::vector<std::string>&)> observer);
    bool handedBack() const { return handed; }
    // The "DEMO" label over every screen while the bot plays.
    static constexpr int kDemoLabelTag = 60606;
    static constexpr int kDemoLabelZ = 1 << 30;

  private:
    std::unique_ptr<autoplay::Autoplayer> player;
    bool handed = false;
    bool listening = false;
    void listen();
    void showDemoLabel();
};

}  // namespace game::app
