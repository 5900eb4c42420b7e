// How the binary starts a recording or a replay: the glue between the command line and
// the recorder and player.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/replay_file.h"
#include "app/replay_recorder.h"

namespace engine {
class Director;
}

namespace game::app {

// The recording that --replay names; an exit status (2) when it cannot be
// read. It also takes the options the recording fixes: its frame size and
// first screen.
std::optional<int> loadReplay(Options& options, Recording& recording);

// This run's recorder: --record FILE, else for a player's window the flight
// recorder's next file in the data folder (none while the store keeps nothing:
// another copy of the game may own that folder). Null when the run keeps
// none. A flight file that cannot be made is logged; a --record file that
// cannot be made sets `error` (the run should stop).
std::unique_ptr<Recorder> startRecording(const Options& options, engine::Director& director,
                                         engine::Size frame, const std::string& dataDir,
                                         std::string& error);

}  // namespace game::app
