// Controller hot-plugging and mapping to keys, and the virtual controller tests plug in.
#include "engine/window/sdl_gamepad.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/event_dispatcher.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Turns SDL controller events into engine key presses and releases. Events reach handleEvent from
// a caller or from poll, which drains SDL's queue itself; both lead to the same per-pad state, and
// a key is sent only when that state changes. Pads are keyed by joystick instance id, which stays
// the same while device indexes shift. The virtual pad keeps its own file-level state and never
// touches Gamepads directly: its changes go into SDL and come back as ordinary controller events.
KeyCode keyForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Enter;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::P;
        case SDL_CONTROLLER_BUTTON_INVALID:
            return KeyCode::Unknown;
        default:
            // Still a press of the player's (it ends the attract mode).
            return KeyCode::Other;
    }
}

// Unknown doubles as "no key", so callers can pass an empty stick direction without checking it
// first.
void send(EventDispatcher* events, KeyCode key, bool down) {
    if (events && key != KeyCode::Unknown) events->dispatchKey(key, down);
}

}  // namespace

Gamepads::Gamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logWarning("gamepad: controllers unavailable: %s", SDL_GetError());
        return;
    }
    available = true;
    // Pads already plugged in arrive as added events too.
}

// A failed start leaves no pads and no hold on the subsystem, so there is nothing to give back.
// Otherwise the controllers are closed before the subsystem they belong to is quit.
Gamepads::~Gamepads() {
    if (!available) return;
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad already in the map is skipped: SDL counts repeated opens of one controller, while
    // close gives back just one.
    if (id < 0 || pads.count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        logWarning("gamepad: cannot open controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    pads[id].controller = c;
    log("gamepad: %s connected", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
}

void Gamepads::close(int instanceId, EventDispatcher* events) {
    auto it = pads.find(instanceId);
    if (it == pads.end()) return;
    Pad& pad = it->second;
    // Whatever it held is let go, so nothing keeps steering or stays pressed.
    send(events, pad.stickKey, false);
    // Entries stay in the map after a button comes up, so the flag has to be checked as well.
    for (auto& [button, down] : pad.held)
        if (down) send(events, keyForButton(button), false);
    SDL_GameControllerClose(pad.controller);
    pads.erase(it);
    log("gamepad: controller removed");
}

// Two thresholds keep a stick resting near one limit from chattering. Pushed right to 0.55 it
// presses Right, at 0.4 it matches neither test and keeps Right, at 0.29 it lets go.
void Gamepads::stickMoved(Pad& pad, EventDispatcher* events) {
    float ax = std::abs(pad.x), ay = std::abs(pad.y);
    KeyCode want = pad.stickKey;
    if (std::max(ax, ay) < kStickRelease) {
        want = KeyCode::Unknown;
    } else if (std::max(ax, ay) >= kStickPress) {
        // The longer axis wins, so there are no diagonals: x 0.6 with y -0.4 gives Right. An exact
        // tie goes to the vertical axis.
        want = ax > ay ? (pad.x > 0 ? KeyCode::Right : KeyCode::Left)
                       : (pad.y > 0 ? KeyCode::Down : KeyCode::Up);
    }
    if (want == pad.stickKey) return;
    // The old direction goes up before the new one goes down, so the stick never holds two keys at
    // once.
    send(events, pad.stickKey, false);
    pad.stickKey = want;
    send(events, want, true);
}

bool Gamepads::handleEvent(const SDL_Event& e, EventDispatcher* events) {
    switch (e.type) {
        // SDL puts a device index in this event's which, but an instance id in the removed, button
        // and axis events.
        case SDL_CONTROLLERDEVICEADDED:
            if (available) open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(e.cdevice.which, events);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads.find(e.cbutton.which);
            if (it == pads.end()) return true;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // A button seen for the first time starts as false, so a release without a press is
            // dropped, as is a repeated press.
            bool& held = it->second.held[e.cbutton.button];
            if (held == down) return true;
            held = down;
            send(events, keyForButton(e.cbutton.button), down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads.find(e.caxis.which);
            if (it == pads.end()) return true;
            // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
            float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                it->second.x = v;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                it->second.y = v;
            } else {
                return true;
            }
            stickMoved(it->second, events);
            return true;
        }
        // Reported as handled though nothing is done, so a caller such as SdlWindow::handleEvent
        // stops there.
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            return true;
        default:
            return false;
    }
}

void Gamepads::poll(EventDispatcher* events) {
    if (!available) return;
    // Peeping doesn't gather new input, so the pump has to come first. The type range takes only
    // joystick and controller events and leaves the rest queued.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0)
        handleEvent(e, events);
}

// ---- VirtualGamepad ----

namespace {

int virtualIndex = -1;  // device index of the attached virtual pad, -1 none
// Non-null is what marks a pad as attached; there is one for the whole process.
SDL_Joystick* virtualJoystick = nullptr;

}  // namespace

bool VirtualGamepad::isAttached() {
    return virtualJoystick != nullptr;
}

bool VirtualGamepad::attach(std::string& error) {
    if (virtualJoystick) {
        error = "a virtual pad is already plugged in";
        return false;
    }
    // A script's pad plays whether or not the window has the focus (SDL drops
    // pad events of an unfocused window otherwise).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL counts subsystem starts, so this hold is separate from the one Gamepads takes. Both
    // failure paths below and detach give it back.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Sized by the controller enums because setButton and setAxis use those values directly as
    // joystick indexes.
    virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                             SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (virtualIndex < 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return false;
    }
    // Held open here so its state can be set; the game opens it on its own.
    virtualJoystick = SDL_JoystickOpen(virtualIndex);
    if (!virtualJoystick) {
        error = SDL_GetError();
        SDL_JoystickDetachVirtual(virtualIndex);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return false;
    }
    return true;
}

bool VirtualGamepad::detach(std::string& error) {
    if (!virtualJoystick) {
        error = "no virtual pad is plugged in";
        return false;
    }
    // Read before the close, since the handle can't be asked afterwards.
    SDL_JoystickID id = SDL_JoystickInstanceID(virtualJoystick);
    SDL_JoystickClose(virtualJoystick);
    virtualJoystick = nullptr;
    // The device index may have moved with other pads coming and going.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    virtualIndex = -1;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return true;
}

bool VirtualGamepad::setButton(const std::string& name, bool down, std::string& error) {
    if (!virtualJoystick) {
        error = "no virtual pad is plugged in";
        return false;
    }
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) {
        error = "unknown button " + name;
        return false;
    }
    // This only stores the state; the event appears when SDL next updates its joysticks, for
    // instance in a pump.
    if (SDL_JoystickSetVirtualButton(virtualJoystick, b, down ? 1 : 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool VirtualGamepad::setAxis(const std::string& name, float value, std::string& error) {
    if (!virtualJoystick) {
        error = "no virtual pad is plugged in";
        return false;
    }
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID) {
        error = "unknown axis " + name;
        return false;
    }
    value = std::max(-1.0f, std::min(1.0f, value));
    // Full travel is 32767 both ways. 0.5 gives 16383.5, rounded to 16384, which handleEvent reads
    // back as just over 0.5, enough to press a direction.
    if (SDL_JoystickSetVirtualAxis(virtualJoystick, a, Sint16(std::lround(value * 32767))) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
