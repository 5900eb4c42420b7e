// What ends a run besides its own work: an exception nothing else caught, and a
// second copy of the game on the same data folder.
#pragma once

#include <functional>
#include <iosfwd>

namespace engine {
class Settings;
}

namespace game::app {

// Runs `body`: anything it throws is logged, the stored settings are flushed
// as far as they can be, and the run ends with status 1 instead of an abort.
int runCatchingAll(const std::function<int()>& body);

// True (with the message on `err`) when another copy of the game holds the
// data folder and this run has no window to say so: it then stops at once,
// having written nothing. A window runs on with "Saving is off" on its first screen.
bool stopsAsSecondCopy(const engine::Settings& settings, bool headless, std::ostream& err);

}  // namespace game::app
