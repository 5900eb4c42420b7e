// The desktop window: creation, its event pump and a paced frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/types.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Director;
class Renderer;

// A resizable window whose picture is the design space letterboxed into it.
// Mouse and finger events become touches in design units, Escape and the
// phone back key the back key; the game never sees SDL events.
class SdlWindow {
  public:
    // What one pump of the event queue saw besides input.
    struct Events {
        bool quit = false;
        bool resized = false;
        bool enteredBackground = false;
        bool enteredForeground = false;
    };

    // Null with a log line when no window can be opened (no display).
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                             bool fullscreen);
    ~SdlWindow();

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
    // Window points (origin top-left) to design units.
    Vec2 toDesign(Director& director, float x, float y) const;
    int touchIdFor(long long fingerId);
    void releaseTouchId(long long fingerId);

    std::shared_ptr<SDL_Window> window;
    bool mouseDown = false;
    static constexpr int kMaxFingers = 10;
    long long fingers[kMaxFingers] = {};
    bool fingerUsed[kMaxFingers] = {};
};

}  // namespace engine
