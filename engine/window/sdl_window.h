// The desktop window: creation, its event pump (touches, keys, pads, resize, focus, quit),
// fullscreen and a paced frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/types.h"
#include "engine/window/sdl_gamepad.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Director;
class EventDispatcher;
class Renderer;

// A resizable window whose picture is the design space letterboxed into it.
// Mouse and finger events become touches in design units, Escape and the
// phone back key the back key, arrows, WASD, Space and P their keys, and game
// controllers keys too (see Gamepads); the game never sees SDL events. F11 and
// Alt+Enter toggle fullscreen here; the cursor hides while fullscreen and idle.
class SdlWindow {
  public:
    // What one pump of the event queue saw besides input.
    struct Events {
        bool quit = false;
        bool resized = false;
        bool enteredBackground = false;  // minimised, or the phone's background
        bool enteredForeground = false;
        bool focusLost = false;
        bool focusGained = false;
        bool fullscreenChanged = false;
    };

    // The smallest window the player can drag it to, in points.
    static constexpr int kMinWidth = 240, kMinHeight = 320;
    // Where a window opens: centred unless a position is given.
    static constexpr int kCentered = -1000000;

    // Null with a log line when no window can be opened (no display).
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                             bool fullscreen, int x = kCentered, int y = kCentered);
    ~SdlWindow();

    // The window's icon from a picture file; false with a log line when it cannot be read.
    bool setIcon(const std::string& picturePath);
    // Fullscreen at the desktop's size (letterboxed), or back to the last window.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;
    // The window's place and size (points) when not fullscreen: the last one it had.
    Rect getWindowedRect() const { return windowed; }
    // Seconds without mouse movement before the cursor hides in fullscreen.
    static constexpr double kCursorIdleSeconds = 2.0;
    bool isCursorHidden() const { return cursorHidden; }

    // An accelerated renderer with vsync (software when there is no GPU), drawing into this window.
    std::unique_ptr<Renderer> createRenderer(bool vsync = true);
    // Size of the picture in pixels (more than the window's points on a high-density screen).
    Size getDrawableSize() const;
    Size getWindowSize() const;
    SDL_Window* getWindow() const { return window.get(); }

    // Handles every queued event: input to the director's event dispatcher, a
    // resize to the view's frame size, a quit to Director::end().
    Events pollEvents(Director& director);
    // Keeps the window alive while a script drives the game: resize and quit are
    // handled, real input is dropped.
    void pumpEvents();
    // Runs fixed-length frames until the director ends. vsync paces the
    // presents; a sleep fills the rest of each interval, so an idle screen does
    // not spin. onEvents sees each pump's results (background, foreground).
    void runLoop(Director& director, const std::function<void(const Events&)>& onEvents = nullptr);

  private:
    SdlWindow() = default;
    void handleEvent(const SDL_Event& e, Director& director, Events& out, bool input);
    // Quit, background, audio device and window events; false for any other.
    bool handleAppEvent(const SDL_Event& e, Director& director, Events& out);
    void handleWindowEvent(const SDL_Event& e, Director& director, Events& out);
    void dispatchMouse(const SDL_Event& e, Director& director, EventDispatcher& events);
    void dispatchFinger(const SDL_Event& e, Director& director, EventDispatcher& events);
    void dispatchKey(const SDL_Event& e, EventDispatcher& events);
    void rememberWindowedRect();
    // Puts the client area (not the manager's frame) at x, y, from the next
    // pumps of events: once the frame's edges are known, and again by the
    // difference when the window still lands elsewhere.
    void placeClientAt(int x, int y);
    void checkPlacement();
    // Shows the cursor on movement, hides it after a while in fullscreen.
    void updateCursor(bool moved);
    // Window points (origin top-left) to design units.
    Vec2 toDesign(Director& director, float x, float y) const;
    int touchIdFor(long long fingerId);
    void releaseTouchId(long long fingerId);

    std::shared_ptr<SDL_Window> window;
    std::unique_ptr<Gamepads> gamepads;
    Rect windowed;
    bool placing = false, placeAsked = false;
    int wantX = 0, wantY = 0, askedX = 0, askedY = 0, placeTries = 0;
    unsigned long long placeTicks = 0, movedTicks = 0;
    static constexpr int kMaxPlaceTries = 3;
    // Quiet this long after the last move, the window's place is taken as settled;
    // after kPlaceMillis a move is the player's own.
    static constexpr unsigned long long kSettleMillis = 200, kPlaceMillis = 3000,
                                        kEdgesMillis = 500;
    unsigned long long lastMotionTicks = 0;
    bool cursorHidden = false;
    bool swallowEnterUp = false;  // the release of Alt+Enter's Enter
    bool mouseDown = false;
    static constexpr int kMaxFingers = 10;
    long long fingers[kMaxFingers] = {};
    bool fingerUsed[kMaxFingers] = {};
};

}  // namespace engine
