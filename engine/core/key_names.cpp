// The engine keys' names, as scripts and the key-binding screen write them.
#include <array>

#include "engine/core/event.h"

namespace engine {

namespace {

// Turns key codes into names and back through one table indexed by KeyCode, so its entries must
// stay in the enum's order.
constexpr std::array<const char*, size_t(KeyCode::Last) + 1> kNames = {
    "",  "back", "escape", "backspace", "enter", "menu",  "space", "up",  "down", "left", "right",
    "w", "a",    "s",      "d",         "p",     "f11",   "b",     "c",   "e",    "f",    "g",
    "h", "i",    "j",      "k",         "l",     "m",     "n",     "o",   "q",    "r",    "t",
    "u", "v",    "x",      "y",         "z",     "0",     "1",     "2",   "3",    "4",    "5",
    "6", "7",    "8",      "9",         "tab",   "shift", "ctrl",  "alt", "other"};

}  // namespace

const char* keyName(KeyCode key) {
    const size_t i = size_t(key);
    // A value outside the enum gives "" instead of reading past the table.
    return i < kNames.size() ? kNames[i] : "";
}

KeyCode keyFromName(const std::string& name) {
    if (name.empty()) return KeyCode::Unknown;
    // Starts at 1, past Unknown's empty name. The match is exact, so "Up" does not find "up".
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) return KeyCode(i);
    return KeyCode::Unknown;
}

}  // namespace engine
