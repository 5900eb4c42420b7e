// Input events: touches and keys, and the listeners that receive them.
#pragma once

#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/base/types.h"

namespace engine {

class Node;

// One finger (or the mouse). Locations are in design units, origin bottom-left.
class Touch : public Ref {
  public:
    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previous; }
    Vec2 getStartLocation() const { return start; }
    Vec2 getDelta() const { return location - previous; }

    // Set by the dispatcher.
    void setTouchInfo(int touchId, Vec2 at) {
        id = touchId;
        previous = startedSet ? location : at;
        location = at;
        if (!startedSet) {
            start = at;
            startedSet = true;
        }
    }

  private:
    int id = 0;
    Vec2 location, previous, start;
    bool startedSet = false;
};

// Desktop keys beside the phone's: arrows and WASD steer, Space is a second Enter,
// P pauses, F11 toggles fullscreen. The values up to F11 are kept as they are;
// the rest (every letter, digit and modifier) came for rebinding and are
// stored by value, so new keys go at the end. `Other` is any key with no name
// of its own (it still counts as a key press, say to end the attract mode).
enum class KeyCode {
    Unknown,
    Back,
    Escape,
    Backspace,
    Enter,
    Menu,
    Space,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    P,
    F11,
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Tab,
    Shift,
    Ctrl,
    Alt,
    Other,
    Last = Other
};

// The key's short lower-case name ("a", "up", "shift", "9"), "" for Unknown.
const char* keyName(KeyCode key);
// The key of a name keyName gives; Unknown for any other text.
KeyCode keyFromName(const std::string& name);

class Event {};

// Touch listener delivering one touch at a time. A listener whose onTouchBegan
// returns true claims the touch and receives its moves and end; with swallowing
// on, listeners behind it never see a claimed touch.
class EventListenerTouchOneByOne : public Ref {
  public:
    static Ptr<EventListenerTouchOneByOne> create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool on) { swallow = on; }
    bool isSwallowTouches() const { return swallow; }
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

  private:
    bool swallow = false;
    bool enabled = true;
};

class EventListenerKeyboard : public Ref {
  public:
    static Ptr<EventListenerKeyboard> create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

  private:
    bool enabled = true;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
