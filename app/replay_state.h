// The game's state as a recording's checks compare it, and its digest.
#pragma once

#include <map>
#include <string>

namespace engine {
class Director;
}

namespace game::app {

// The game's state as a check compares it: the running screen, the level's
// dump object (what a player reads of a running level) and every stored value
// but the host's own (the window's place), as sorted "name" → "value" entries.
using StateEntries = std::map<std::string, std::string>;
StateEntries captureState(const engine::Director& director);
// FNV-1a over "name=value\n" of every entry, as 16 hex digits.
std::string stateDigest(const StateEntries& state);

}  // namespace game::app
