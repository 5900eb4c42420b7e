// Game controllers through SDL's controller interface, hot-plugged, turned into engine keys.
#pragma once

#include <map>
#include <string>

#include "engine/core/event.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class EventDispatcher;

// Opens every controller as it is plugged in and closes it when it goes. The
// d-pad and the left stick are the arrow keys, A is Enter, B the back key and
// Start is P. A direction held when its pad goes away is released, so no key
// stays down; the other pads and the keyboard are not touched.
class Gamepads {
  public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Whether SDL's controller system could be started (false: no pads, no harm).
    bool isAvailable() const { return available; }
    // Handles a controller event; false for other events. Keys go to `events`
    // (when null they are dropped, the pads still follow plugging).
    bool handleEvent(const SDL_Event& e, EventDispatcher* events);
    // For runs without a window: reads the controller events SDL has queued.
    void poll(EventDispatcher* events);
    int getOpenCount() const { return int(pads.size()); }

    // Stick positions past this share of full travel press a direction; back
    // under the lower one releases it.
    static constexpr float kStickPress = 0.5f, kStickRelease = 0.3f;

  private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        float x = 0, y = 0;                   // left stick, -1..1, y down
        KeyCode stickKey = KeyCode::Unknown;  // direction the stick holds
        std::map<int, bool> held;             // buttons down
    };
    void open(int deviceIndex);
    void close(int instanceId, EventDispatcher* events);
    void stickMoved(Pad& pad, EventDispatcher* events);
    bool available = false;
    std::map<int, Pad> pads;  // by joystick instance id
};

// A simulated controller (SDL's virtual joystick) for tests and scripts: it is
// plugged in, pressed and pulled out like a real one.
class VirtualGamepad {
  public:
    // Button and axis names as SDL's controller interface has them ("a", "b",
    // "start", "dpup", "dpdown", "dpleft", "dpright"; "leftx", "lefty").
    static bool attach(std::string& error);
    static bool detach(std::string& error);
    static bool setButton(const std::string& name, bool down, std::string& error);
    // value -1..1
    static bool setAxis(const std::string& name, float value, std::string& error);
    static bool isAttached();
};

}  // namespace engine
