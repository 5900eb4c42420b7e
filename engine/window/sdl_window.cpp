// The desktop window: SDL events to engine touches and keys, letterboxing on resize, fullscreen,
// the idle cursor, frame pacing.
#include "engine/window/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"

namespace engine {

namespace {

constexpr int kMouseTouchId = 0;

// The rest of the letters and digits by the character they type (w, a, s and d
// are taken by place above), the modifiers, and Other for any other real key.
KeyCode otherKeyFor(const SDL_Keysym& k) {
    static constexpr KeyCode kLetters[26] = {
        KeyCode::Other, KeyCode::B, KeyCode::C, KeyCode::Other, KeyCode::E,     KeyCode::F,
        KeyCode::G,     KeyCode::H, KeyCode::I, KeyCode::J,     KeyCode::K,     KeyCode::L,
        KeyCode::M,     KeyCode::N, KeyCode::O, KeyCode::P,     KeyCode::Q,     KeyCode::R,
        KeyCode::Other, KeyCode::T, KeyCode::U, KeyCode::V,     KeyCode::Other, KeyCode::X,
        KeyCode::Y,     KeyCode::Z};
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return kLetters[k.sym - SDLK_a];
    if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return KeyCode(int(KeyCode::Num0) + (k.sym - SDLK_0));
    switch (k.sym) {
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::Alt;
        case SDLK_F11:
            return KeyCode::Unknown;  // the fullscreen toggle's, handled before
        case SDLK_UNKNOWN:
            return k.scancode == SDL_SCANCODE_UNKNOWN ? KeyCode::Unknown : KeyCode::Other;
        default:
            return KeyCode::Other;
    }
}

// Keys the game listens for. The phone's back key comes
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
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_p:
            return KeyCode::P;
        default:
            break;
    }
    // WASD by place on the keyboard, so it steers on any layout.
    switch (k.scancode) {
        case SDL_SCANCODE_W:
            return KeyCode::W;
        case SDL_SCANCODE_A:
            return KeyCode::A;
        case SDL_SCANCODE_S:
            return KeyCode::S;
        case SDL_SCANCODE_D:
            return KeyCode::D;
        default:
            break;
    }
    return otherKeyFor(k);
}

bool isFullscreenToggle(const SDL_Keysym& k) {
    if (k.sym == SDLK_F11) return true;
    return (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT) != 0;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height,
                                             bool fullscreen, int x, int y) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logWarning("SdlWindow: cannot start the video system: %s", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const int windowedW = width, windowedH = height;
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
    const int px = x == kCentered || fullscreen ? int(SDL_WINDOWPOS_CENTERED) : x;
    const int py = y == kCentered || fullscreen ? int(SDL_WINDOWPOS_CENTERED) : y;
    SDL_Window* w = SDL_CreateWindow(title.c_str(), px, py, width, height, flags);
    if (!w) {
        logWarning("SdlWindow: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Below this the texts cannot be read.
    SDL_SetWindowMinimumSize(w, kMinWidth, kMinHeight);
    std::unique_ptr<SdlWindow> win(new SdlWindow());
    // The last owner (this object or a renderer drawing into it) closes the window.
    win->window.reset(w, [](SDL_Window* p) {
        SDL_DestroyWindow(p);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    });
    win->gamepads = std::make_unique<Gamepads>();
    if (fullscreen) {
        // Leaving fullscreen returns to the asked size, centred.
        win->windowed = Rect(float(x == kCentered ? SDL_WINDOWPOS_CENTERED : x),
                             float(y == kCentered ? SDL_WINDOWPOS_CENTERED : y), float(windowedW),
                             float(windowedH));
    } else {
        win->rememberWindowedRect();
        if (x != kCentered && y != kCentered) win->placeClientAt(x, y);
    }
    win->lastMotionTicks = SDL_GetTicks64();
    return win;
}

bool SdlWindow::setIcon(const std::string& picturePath) {
    SDL_Surface* icon = IMG_Load(picturePath.c_str());
    if (!icon) {
        logWarning("SdlWindow: cannot read the icon %s: %s", picturePath.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window.get(), icon);
    SDL_FreeSurface(icon);
    return true;
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::placeClientAt(int x, int y) {
    placing = true;
    placeAsked = false;
    placeTries = 0;
    placeTicks = movedTicks = SDL_GetTicks64();
    wantX = askedX = x;
    wantY = askedY = y;
    windowed.origin = Vec2(float(x), float(y));
}

void SdlWindow::checkPlacement() {
    if (!placing || isFullscreen()) return;
    const Uint64 now = SDL_GetTicks64();
    if (!placeAsked) {
        // SDL puts the client, not the frame, where it is asked once it knows the
        // frame's edges; right after fullscreen the manager still reports none.
        int top = 0, left = 0, bottom = 0, right = 0;
        const bool edges =
            SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) == 0 &&
            (top > 0 || left > 0);
        if (!edges && now - placeTicks < kEdgesMillis) return;
        placeAsked = true;
        movedTicks = now;
        SDL_SetWindowPosition(window.get(), askedX, askedY);
        return;
    }
    // Judged once the window has stopped moving: a manager moves it in steps.
    if (now - movedTicks < kSettleMillis) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window.get(), &x, &y);
    if ((x == wantX && y == wantY) || placeTries >= kMaxPlaceTries ||
        now - placeTicks > kPlaceMillis) {
        placing = false;
        rememberWindowedRect();
        return;
    }
    // Still off (a manager that takes the place for its frame's): ask again, less the offset.
    ++placeTries;
    askedX -= x - wantX;
    askedY -= y - wantY;
    movedTicks = now;
    SDL_SetWindowPosition(window.get(), askedX, askedY);
}

void SdlWindow::rememberWindowedRect() {
    if (isFullscreen()) return;
    // While a place is being settled the window's own readings are not yet its place.
    if (placing) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.get(), &w, &h);
        if (w > 0 && h > 0) windowed.size = Size(float(w), float(h));
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window.get(), &x, &y);
    SDL_GetWindowSize(window.get(), &w, &h);
    if (w > 0 && h > 0) windowed = Rect(float(x), float(y), float(w), float(h));
}

void SdlWindow::setFullscreen(bool on) {
    if (on == isFullscreen()) return;
    SDL_Window* w = window.get();
    if (on) {
        rememberWindowedRect();
        // Sized to the desktop first: without a window manager the switch alone
        // leaves the window at its old size.
        SDL_DisplayMode desktop;
        int display = SDL_GetWindowDisplayIndex(w);
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0) {
            SDL_Rect bounds{0, 0, desktop.w, desktop.h};
            SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds);
            SDL_SetWindowPosition(w, bounds.x, bounds.y);
            SDL_SetWindowSize(w, desktop.w, desktop.h);
        }
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logWarning("SdlWindow: cannot go fullscreen: %s", SDL_GetError());
    } else {
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowSize(w, int(windowed.size.width), int(windowed.size.height));
        placeClientAt(int(windowed.origin.x), int(windowed.origin.y));
        updateCursor(true);
    }
    // The new size reaches the view at once, not only when the event comes.
    Director* director = Director::getInstanceIfAlive();
    Size px = getDrawableSize();
    if (director && director->getOpenGLView() && px.width > 0 && px.height > 0)
        director->getOpenGLView()->setFrameSize(px.width, px.height);
    if (director)
        if (auto* r = dynamic_cast<SdlRenderer*>(director->getRenderer())) r->invalidate();
}

void SdlWindow::updateCursor(bool moved) {
    Uint64 now = SDL_GetTicks64();
    if (moved) lastMotionTicks = now;
    bool hide = isFullscreen() && now - lastMotionTicks >= Uint64(kCursorIdleSeconds * 1000);
    if (hide == cursorHidden) return;
    cursorHidden = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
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
    float sx = points.width > 0 ? pixels.width / points.width : 1;
    float sy = points.height > 0 ? pixels.height / points.height : 1;
    return view->frameToDesign({x * sx, y * sy});
}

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
    if (handleAppEvent(e, director, out)) return;
    EventDispatcher* events = director.getEventDispatcher();
    // A script's simulated pad plays even where real input is dropped.
    const bool padInput = input || VirtualGamepad::isAttached();
    if (gamepads && gamepads->handleEvent(e, padInput ? events : nullptr)) return;
    if (e.type == SDL_KEYDOWN && !e.key.repeat && isFullscreenToggle(e.key.keysym)) {
        toggleFullscreen();
        out.fullscreenChanged = true;
        swallowEnterUp = e.key.keysym.sym != SDLK_F11;
        return;
    }
    if (e.type == SDL_MOUSEMOTION) updateCursor(true);
    if (!input || !events) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP:
            dispatchMouse(e, director, *events);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            dispatchFinger(e, director, *events);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            dispatchKey(e, *events);
            return;
        default:
            return;
    }
}

bool SdlWindow::handleAppEvent(const SDL_Event& e, Director& director, Events& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            director.end();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            out.enteredBackground = true;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.enteredForeground = true;
            return true;
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture)
                if (AudioEngine* a = director.getAudioEngine()) a->onDeviceLost();
            return true;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e, director, out);
            return true;
        default:
            return false;
    }
}

void SdlWindow::handleWindowEvent(const SDL_Event& e, Director& director, Events& out) {
    // Shown, exposed, resized or restored: the picture may be gone; draw anew.
    if (e.window.event != SDL_WINDOWEVENT_MINIMIZED)
        if (auto* r = dynamic_cast<SdlRenderer*>(director.getRenderer())) r->invalidate();
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            out.resized = true;
            Size px = getDrawableSize();
            if (GLView* view = director.getOpenGLView(); view && px.width > 0 && px.height > 0)
                view->setFrameSize(px.width, px.height);
            rememberWindowedRect();
            return;
        }
        case SDL_WINDOWEVENT_MOVED:
            movedTicks = SDL_GetTicks64();
            rememberWindowedRect();
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.enteredBackground = true;
            return;
        case SDL_WINDOWEVENT_RESTORED:
            out.enteredForeground = true;
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            return;
        default:
            return;
    }
}

void SdlWindow::dispatchMouse(const SDL_Event& e, Director& director, EventDispatcher& events) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; their finger events are used instead.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown = true;
            events.dispatchTouch(TouchPhase::Began, kMouseTouchId,
                                 toDesign(director, float(e.button.x), float(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
            events.dispatchTouch(TouchPhase::Moved, kMouseTouchId,
                                 toDesign(director, float(e.motion.x), float(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown)
                return;
            mouseDown = false;
            events.dispatchTouch(TouchPhase::Ended, kMouseTouchId,
                                 toDesign(director, float(e.button.x), float(e.button.y)));
            return;
        default:
            return;
    }
}

void SdlWindow::dispatchFinger(const SDL_Event& e, Director& director, EventDispatcher& events) {
    int id = touchIdFor(e.tfinger.fingerId);
    if (id < 0) return;
    Size win = getWindowSize();
    Vec2 at = toDesign(director, e.tfinger.x * win.width, e.tfinger.y * win.height);
    TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                       : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                : TouchPhase::Moved;
    if (phase == TouchPhase::Ended) releaseTouchId(e.tfinger.fingerId);
    events.dispatchTouch(phase, id, at);
}

void SdlWindow::dispatchKey(const SDL_Event& e, EventDispatcher& events) {
    // The Enter of Alt+Enter belongs to the fullscreen toggle.
    if (e.type == SDL_KEYUP && swallowEnterUp &&
        (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
        swallowEnterUp = false;
        return;
    }
    KeyCode k = keyFor(e.key.keysym);
    if (k == KeyCode::Unknown || e.key.repeat) return;
    events.dispatchKey(k, e.type == SDL_KEYDOWN);
}

SdlWindow::Events SdlWindow::pollEvents(Director& director) {
    Events out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, director, out, true);
    checkPlacement();
    return out;
}

void SdlWindow::pumpEvents() {
    Events out;
    SDL_Event e;
    Director* director = Director::getInstance();
    while (SDL_PollEvent(&e)) handleEvent(e, *director, out, false);
    checkPlacement();
}

void SdlWindow::runLoop(Director& director, const std::function<void(const Events&)>& onEvents) {
    // Fixed steps against the real clock: on a fast display vsync alone would run the game fast.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    while (!director.isEnding()) {
        Events events = pollEvents(director);
        updateCursor(false);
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
        next += Uint64(director.getAnimationInterval() * double(frequency));
        // After a stall (a dragged window, a debugger) resume from now rather than racing.
        if (SDL_GetPerformanceCounter() > next + frequency / 4) next = SDL_GetPerformanceCounter();
    }
}

}  // namespace engine
