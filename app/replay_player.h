// Playback of a recording: the game fed its recorded input frame by frame, its state checked
// against the recording's digests, headless as fast as it goes or in a window at a speed.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/replay_file.h"

namespace engine {
class Director;
class Renderer;
class SdlWindow;
}  // namespace engine

namespace game::app {

// What the playback needs from the program around it.
struct ReplayHost {
    std::function<void(bool gained)> focus;
    std::function<void(bool back)> foreground;
    // A window to show the frames in (null: headless), and what draws one into it.
    engine::SdlWindow* window = nullptr;
    engine::Renderer* renderer = nullptr;
    // Decodes the host queued before the game started (as the recorder leaves them out).
    uint64_t hostDecodes = 0;
};

// Gives the director what the recording started from: the store (in memory, so
// the player's own save is never touched) and the wall clock.
void prepareReplay(const Recording& recording, engine::Director& director);

// Plays the recording to its end. At each check the game's state must be the
// recorded one: on the first difference it stops and names the frame and the
// first differing value (exit 1). 0 when every check agreed; a summary line
// goes to `out`. In a window `speed` frames run per frame of real time; Space
// pauses, → steps one frame and ↑ one second; closing the window stops (0).
int runReplay(const Recording& recording, const ReplayHost& host, double speed, std::ostream& out,
              std::ostream& err);

}  // namespace game::app
