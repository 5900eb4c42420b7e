// The command line of serpent-legion: its options, their checks and the usage text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_main.h"

namespace game::app {

struct Options {
    int width = 450, height = 800;
    bool sizeGiven = false;  // --window was on the command line
    bool fullscreen = false;
    bool headless = false;
    bool verbose = false;
    std::string script;  // "" none, "-" standard input
    std::string dataDir;
    std::vector<std::string> scene;
    // --seed N: the game's generator starts from srand48(N), not its fixed start.
    std::optional<int64_t> seed;
    bool help = false;
    bool version = false;
    AutoplayOptions autoplay;
    std::string record;  // --record FILE: this run's recording goes there
    std::string replay;  // --replay FILE
    double speed = 1;    // --speed K: frames of a window's replay per frame of real time
    bool speedGiven = false;
};

// Smallest and largest window the game accepts (pixels).
inline constexpr int kMinWindowWidth = 240, kMinWindowHeight = 320;
inline constexpr int kMaxSurfaceSide = 16384;

inline constexpr int kExitUsage = 2;

// Every option, one line each.
extern const char* const kUsage;

// False with `error` naming the option when the command line is wrong.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// What is wrong with a window of w × h pixels on a display of the given size
// ("" when it fits); a display size of 0 means unknown.
std::string checkWindowSize(int w, int h, int displayW, int displayH);

}  // namespace game::app
