// The desktop window: SDL events to engine touches and keys, letterboxing on resize, frame pacing.
#include "engine/render/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

namespace {

// Wraps one SDL window and turns what SDL reports about it into engine calls. Events are drained
// from SDL's queue into a single handler, which first deals with application and window changes,
// then offers the event to the gamepads, then checks for the fullscreen keys, and last turns
// mouse, fingers and keys into dispatcher calls. Positions go from window points through drawable
// pixels to design coordinates. The main loop polls events before each step and paces the steps by
// the performance counter. The remembered windowed rectangle, the cursor state and the finger
// slots carry over between events.
constexpr int kMouseTouchId = 0;

// Keys the game listens for; the rest are ignored. The phone's back key comes
// as the AC_BACK scancode whatever the keyboard layout maps it to.
KeyCode keyFor(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Back;
    switch (k.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        default:
            return KeyCode::Unknown;
    }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height,
                                             bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("SdlWindow: cannot start the video system: %s", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: without a window manager
        // (a bare X server) the window is never resized to full screen.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
    if (!w) {
        log("SdlWindow: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    // The last owner (this object or a renderer drawing into it) closes the window.
    win->window.reset(w, [](SDL_Window* p) {
        SDL_DestroyWindow(p);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    });
    return win;
}

SdlWindow::~SdlWindow() = default;

std::unique_ptr<Renderer> SdlWindow::createRenderer(bool vsync) {
    return SdlRenderer::createForWindow(window, vsync);
}

Size SdlWindow::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window.get(), &w, &h);
    return Size(float(w), float(h));
}

Size SdlWindow::getWindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window.get(), &w, &h);
    return Size(float(w), float(h));
}

Vec2 SdlWindow::toDesign(Director& director, float x, float y) const {
    GLView* view = director.getOpenGLView();
    if (!view) return {x, y};
    // The view's frame is in drawable pixels; events come in window points.
    Size points = getWindowSize(), pixels = getDrawableSize();
    // On a display with two pixels per point, a window 1280 points wide has 2560 pixels, so sx is
    // 2 and x = 100 becomes 200. A zero width gives a factor of 1 instead of a division by zero.
    float sx = points.width > 0 ? pixels.width / points.width : 1;
    float sy = points.height > 0 ? pixels.height / points.height : 1;
    return view->frameToDesign({x * sx, y * sy});
}

// Maps SDL's finger ids to small touch ids from 1 to kMaxFingers, leaving 0 to the mouse. Known
// fingers are looked up before a free slot is taken, so one finger cannot hold two. If fingers 77
// and 90 get 1 and 2 and 77 lifts, the next new finger gets 1 while 90 keeps 2.
int SdlWindow::touchIdFor(long long fingerId) {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingerUsed[i] && fingers[i] == fingerId) return i + 1;
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed[i]) {
            fingerUsed[i] = true;
            fingers[i] = fingerId;
            return i + 1;
        }
    }
    return -1;  // more fingers than we track: ignored
}

void SdlWindow::releaseTouchId(long long fingerId) {
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingerUsed[i] && fingers[i] == fingerId) fingerUsed[i] = false;
    }
}

void SdlWindow::handleEvent(const SDL_Event& e, Director& director, Events& out, bool input) {
    EventDispatcher* events = director.getEventDispatcher();
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            director.end();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            out.enteredBackground = true;
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            out.enteredForeground = true;
            return;
        case SDL_WINDOWEVENT:
            // Shown, exposed, resized or restored: the picture may be gone; draw anew.
            if (e.window.event != SDL_WINDOWEVENT_MINIMIZED)
                if (auto* r = dynamic_cast<SdlRenderer*>(director.getRenderer())) r->invalidate();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.resized = true;
                Size px = getDrawableSize();
                if (GLView* view = director.getOpenGLView(); view && px.width > 0 && px.height > 0)
                    view->setFrameSize(px.width, px.height);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                out.enteredBackground = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                out.enteredForeground = true;
            }
            return;
        default:
            break;
    }
    if (!input || !events) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; their finger events are used instead.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown = true;
            events->dispatchTouch(TouchPhase::Began, kMouseTouchId,
                                  toDesign(director, float(e.button.x), float(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
            events->dispatchTouch(TouchPhase::Moved, kMouseTouchId,
                                  toDesign(director, float(e.motion.x), float(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown)
                return;
            mouseDown = false;
            events->dispatchTouch(TouchPhase::Ended, kMouseTouchId,
                                  toDesign(director, float(e.button.x), float(e.button.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = touchIdFor(e.tfinger.fingerId);
            if (id < 0) return;
            Size win = getWindowSize();
            Vec2 at = toDesign(director, e.tfinger.x * win.width, e.tfinger.y * win.height);
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            if (phase == TouchPhase::Ended) releaseTouchId(e.tfinger.fingerId);
            events->dispatchTouch(phase, id, at);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k = keyFor(e.key.keysym);
            if (k == KeyCode::Unknown || e.key.repeat) return;
            events->dispatchKey(k, e.type == SDL_KEYDOWN);
            return;
        }
        default:
            return;
    }
}

// Empties the queue in one call. The flags add up, so a minimise and a restore in the same batch
// set both and their order is not kept.
SdlWindow::Events SdlWindow::pollEvents(Director& director) {
    Events out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, director, out, true);
    return out;
}

// Drains the queue with input off, discarding the flags; direct effects such as a new view size
// remain.
void SdlWindow::pumpEvents() {
    Events out;
    SDL_Event e;
    Director* director = Director::getInstance();
    while (SDL_PollEvent(&e)) handleEvent(e, *director, out, false);
}

void SdlWindow::runLoop(Director& director, const std::function<void(const Events&)>& onEvents) {
    // Fixed steps against the real clock: on a fast display vsync alone would run the game fast.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    // The start-up benchmark times the first frame on screen by this line.
    bool traceFirstFrame = std::getenv("SL_STARTUP_TRACE") != nullptr;
    while (!director.isEnding()) {
        Events events = pollEvents(director);
        if (onEvents) onEvents(events);
        if (events.quit || director.isEnding()) break;
        if (!director.isAnimating()) {
            // In the background: nothing to draw; wake on the next event.
            SDL_WaitEventTimeout(nullptr, 100);
            next = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) {
            Uint32 ms = Uint32((next - now) * 1000 / frequency);
            SDL_Delay(std::max<Uint32>(ms, 1));
            continue;
        }
        director.mainLoopStep();
        if (traceFirstFrame) {
            std::fprintf(stderr, "startup: first frame\n");
            traceFirstFrame = false;
        }
        next += Uint64(director.getAnimationInterval() * double(frequency));
        // After a stall (a dragged window, a debugger) resume from now rather than racing.
        if (SDL_GetPerformanceCounter() > next + frequency / 4) next = SDL_GetPerformanceCounter();
    }
}

}  // namespace engine
