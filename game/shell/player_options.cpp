// The options screen's stored values and the key bindings, with their defaults and checks.
#include "game/shell/player_options.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/log.h"

namespace game {

using engine::KeyCode;

namespace {

// KeyAction values index this table, so its order must follow the enum. Each string also goes into
// the store key that load and save build, so changing one would leave the bindings saved under the
// old name unread.
constexpr const char* kActionNames[kKeyActionCount] = {"up",    "down",  "left",
                                                       "right", "pause", "confirm"};
// Same order as the enum. load falls back to these keys without checking them again, so they must
// stay bindable and all different.
constexpr KeyCode kDefaultKeys[kKeyActionCount] = {KeyCode::Up,    KeyCode::Down, KeyCode::Left,
                                                   KeyCode::Right, KeyCode::P,    KeyCode::Enter};

// The keys that have always acted without a binding.
std::optional<KeyAction> alternateFor(KeyCode key) {
    switch (key) {
        case KeyCode::Up:
        case KeyCode::W:
            return KeyAction::Up;
        case KeyCode::Down:
        case KeyCode::S:
            return KeyAction::Down;
        case KeyCode::Left:
        case KeyCode::A:
            return KeyAction::Left;
        case KeyCode::Right:
        case KeyCode::D:
            return KeyAction::Right;
        case KeyCode::P:
            return KeyAction::Pause;
        case KeyCode::Enter:
        case KeyCode::Space:
            return KeyAction::Confirm;
        default:
            return std::nullopt;
    }
}

// A stored 50 passes; 55 fails the remainder test and reads as 100, as do -10 and 110. The setters
// below write only values that pass.
int readVolume(const Store& store, const char* key) {
    const int v = store.getInt(key, kVolumeMax);
    if (v < 0 || v > kVolumeMax || v % kVolumeStep != 0) {
        engine::logWarning("options: %s = %d is no volume step; %d is used", key, v, kVolumeMax);
        return kVolumeMax;
    }
    return v;
}

}  // namespace

const char* keyActionName(KeyAction action) {
    return kActionNames[size_t(action)];
}

bool isBindableKey(KeyCode key) {
    switch (key) {
        case KeyCode::Unknown:
        case KeyCode::Back:
        case KeyCode::Escape:
        case KeyCode::Menu:
        case KeyCode::F11:
        case KeyCode::Other:
            return false;
        default:
            // Both ends are tested because the code may come from a stored number; KeyCode::Last
            // itself is still allowed.
            return int(key) > 0 && int(key) <= int(KeyCode::Last);
    }
}

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    std::copy(std::begin(kDefaultKeys), std::end(kDefaultKeys), b.keys.begin());
    return b;
}

// Works in two passes: each action is read on its own first, then the whole set is checked for
// duplicates. The store is left as it was, even when a value is rejected.
KeyBindings KeyBindings::load(const Store& store) {
    KeyBindings b = defaults();
    for (int i = 0; i < kKeyActionCount; ++i) {
        const std::string storeKey = keys::keyBinding(kActionNames[i]);
        const int v = store.getInt(storeKey, int(kDefaultKeys[i]));
        // The range is tested on the plain int, before the value is cast to a KeyCode.
        if (v >= 0 && v <= int(KeyCode::Last) && isBindableKey(KeyCode(v))) {
            b.keys[size_t(i)] = KeyCode(v);
        } else {
            engine::logWarning("options: %s = %d is no key that can be bound; the default is used",
                               storeKey.c_str(), v);
        }
    }
    // This has to wait until every action is read, since a default can clash with a stored key:
    // with up stored as P and pause not stored, both hold P, and all six go back to their
    // defaults.
    for (int i = 0; i < kKeyActionCount; ++i) {
        for (int j = 0; j < i; ++j) {
            if (b.keys[size_t(i)] != b.keys[size_t(j)]) continue;
            engine::logWarning("options: %s and %s hold the same key; the defaults are used",
                               kActionNames[j], kActionNames[i]);
            return defaults();
        }
    }
    return b;
}

std::optional<KeyAction> KeyBindings::boundAction(KeyCode key) const {
    for (int i = 0; i < kKeyActionCount; ++i)
        if (keys[size_t(i)] == key) return KeyAction(i);
    return std::nullopt;
}

std::optional<KeyAction> KeyBindings::actionFor(KeyCode key) const {
    // The binding is asked first: with W bound to pause, W pauses. Moving up to Q still leaves the
    // up arrow working through the alternates.
    if (auto bound = boundAction(key)) return bound;
    return alternateFor(key);
}

// Keeps every key on at most one action, which boundAction relies on when it returns the first
// match. Binding an action to the key it already has gives Done. `holder` is written only for
// Taken, and nothing reaches the store until save is called.
KeyBindings::Change KeyBindings::bind(KeyAction action, KeyCode key, KeyAction* holder) {
    if (!isBindableKey(key)) return Change::NotBindable;
    if (auto other = boundAction(key); other && *other != action) {
        if (holder) *holder = *other;
        return Change::Taken;
    }
    keys[size_t(action)] = key;
    return Change::Done;
}

void KeyBindings::save(Store& store) const {
    for (int i = 0; i < kKeyActionCount; ++i)
        store.setInt(keys::keyBinding(kActionNames[i]), int(keys[size_t(i)]));
}

int musicVolume(const Store& store) {
    return readVolume(store, keys::kMusicVolume);
}
int effectsVolume(const Store& store) {
    return readVolume(store, keys::kEffectsVolume);
}
void setMusicVolume(Store& store, int percent) {
    // Zero steps still rounds and clamps, so the stored number is one readVolume accepts.
    store.setInt(keys::kMusicVolume, stepVolume(percent, 0));
}
void setEffectsVolume(Store& store, int percent) {
    store.setInt(keys::kEffectsVolume, stepVolume(percent, 0));
}

int stepVolume(int percent, int steps) {
    // Rounds to the nearest step before moving: 44 gives 40 and 45 gives 50. The clamp comes last,
    // so 100 with one step up stays 100.
    const int rounded = (percent + kVolumeStep / 2) / kVolumeStep * kVolumeStep;
    return std::clamp(rounded + steps * kVolumeStep, 0, kVolumeMax);
}

bool keyHintsOn(const Store& store) {
    return store.getBool(keys::kKeyHints, true);
}

std::string keyLabel(KeyCode key) {
    switch (key) {
        case KeyCode::Up:
            return "\u2191";
        case KeyCode::Down:
            return "\u2193";
        case KeyCode::Left:
            return "\u2190";
        case KeyCode::Right:
            return "\u2192";
        default:
            break;
    }
    std::string name = engine::keyName(key);
    // toupper is undefined for negative values, which a plain char may hold, hence the cast. An
    // empty name has no first letter to change and is returned as it is.
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

}  // namespace game
