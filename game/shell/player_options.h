// The options screen's stored values: volumes, key hints and the key bindings, read with checks.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "game/shell/store_keys.h"

namespace game {

// What a bindable key does.
enum class KeyAction { Up, Down, Left, Right, Pause, Confirm };
inline constexpr int kKeyActionCount = 6;

// "up", "down", "left", "right", "pause", "confirm": the store key's and the texts' part.
const char* keyActionName(KeyAction action);

// A volume step: 0 … 100 in tens.
inline constexpr int kVolumeStep = 10;
inline constexpr int kVolumeMax = 100;

// Whether a key may be bound: a letter, a digit, an arrow, Space, Enter, Tab,
// Backspace or a modifier. Escape, the back key and F11 keep their own jobs.
bool isBindableKey(engine::KeyCode key);

// One key per action. The arrows, W A S D, Space and Enter also act as they
// always did (the steering and confirming alternates), unless the player has
// bound that key to something else, in which case the binding wins.
class KeyBindings {
  public:
    static KeyBindings defaults();
    // The stored bindings; a value that is no bindable key, or one bound twice,
    // reads as the default (all of them when the defaults would then clash).
    static KeyBindings load(const Store& store);

    engine::KeyCode keyFor(KeyAction action) const { return keys[size_t(action)]; }
    // The action a key does in play and on screens: its binding, else its fixed alternate.
    std::optional<KeyAction> actionFor(engine::KeyCode key) const;
    // The action the key is bound to, if any.
    std::optional<KeyAction> boundAction(engine::KeyCode key) const;

    enum class Change { Done, NotBindable, Taken };
    // Binds key to action unless another action holds it; `holder` names that one.
    Change bind(KeyAction action, engine::KeyCode key, KeyAction* holder = nullptr);
    void save(Store& store) const;

  private:
    std::array<engine::KeyCode, kKeyActionCount> keys{};
};

// The stored volume in percent (0 … 100 in tens; default 100; other values read as it).
int musicVolume(const Store& store);
int effectsVolume(const Store& store);
void setMusicVolume(Store& store, int percent);
void setEffectsVolume(Store& store, int percent);
// One step up or down, kept within 0 … 100.
int stepVolume(int percent, int steps);
// Key hints on screen (default on).
bool keyHintsOn(const Store& store);

// The key's name for the screen: "Up", "Space", "Enter", "Q", "7", …
std::string keyLabel(engine::KeyCode key);

}  // namespace game
