// serpent-legion in a browser page: the canvas as the window, the store in the
// browser's IndexedDB (mounted at /data by the page), the frame loop as the
// page's animation step. The page's script (tools/web/pre.js) loads the assets,
// shows the progress, and writes the store back to IndexedDB when asked.
#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/desktop.h"
#include "app/json_dump.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/sdl_audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/sdl_renderer.h"
#include "engine/store/settings.h"
#include "engine/window/sdl_window.h"
#include "game/flow/screen_table.h"
#include "game/shell/app_delegate.h"
#include "game/shell/game_identity.h"
#include "platform/startup_hook.h"

namespace {

// Where the page puts things in the module's file system.
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataMount = "/data";
constexpr const char* kBackdropPicture = "desktop/backdrop.png";

// The page's hooks (pre.js); each is optional so the module also runs bare.
EM_JS(void, sl_page_persist, (), {
    if (Module.slPersist) Module.slPersist();
});
EM_JS(void, sl_page_first_frame, (), {
    if (Module.slFirstFrame) Module.slFirstFrame();
});
EM_JS(void, sl_page_ended, (), {
    if (Module.slEnded) Module.slEnded();
});
// "?verbose" in the page's address shows the diagnostic log lines in the console.
EM_JS(int, sl_page_verbose, (), { return new URLSearchParams(location.search).has("verbose"); });
EM_JS(int, sl_viewport_width, (), { return Math.max(1, window.innerWidth | 0); });
EM_JS(int, sl_viewport_height, (), { return Math.max(1, window.innerHeight | 0); });

struct WebGame {
    std::unique_ptr<game::AppDelegate> app;
    std::unique_ptr<engine::SdlWindow> window;
    Uint64 next = 0;
    Uint64 frequency = 1;
    bool firstFrameShown = false;
    bool hidden = false;
    bool stopped = false;
};

// Lives for the page: the loop's step reaches it after main has returned.
WebGame* theGame = nullptr;

void persist() {
    if (engine::Settings* settings = engine::Director::getInstance()->getSettings())
        settings->flush();
    sl_page_persist();
}

// Quit and the back key's exit: the store is written back, then the loop stops.
// There is no process to end; the page says the game has ended.
void stopGame(WebGame& g) {
    if (g.stopped) return;
    g.stopped = true;
    persist();
    emscripten_cancel_main_loop();
    sl_page_ended();
}

void step(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    if (g.stopped) return;
    engine::Director& director = *engine::Director::getInstance();
    const engine::SdlWindow::Events events = g.window->pollEvents(director);
    if (events.focusLost) g.app->applicationDidLoseFocus();
    if (events.focusGained) g.app->applicationDidGainFocus();
    if (events.quit || director.isEnding()) {
        stopGame(g);
        return;
    }
    if (!director.isAnimating()) {
        g.next = SDL_GetPerformanceCounter();
        return;
    }
    // Fixed steps against the real clock, as on the desktop: a 120 Hz display
    // calls this twice a step. A quarter millisecond of slack keeps a 60 Hz
    // display's jitter from skipping a frame.
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now + g.frequency / 4000 < g.next) return;
    director.mainLoopStep();
    g.next += Uint64(director.getAnimationInterval() * double(g.frequency));
    if (now > g.next + g.frequency / 4) g.next = now;
    if (!g.firstFrameShown) {
        g.firstFrameShown = true;
        sl_page_first_frame();
    }
}

}  // namespace

// The page calls these from its own listeners.
extern "C" {

// visibilitychange: a hidden tab is the phone's background (the level pauses,
// the sound goes quiet) and the store is written back before the tab may close.
EMSCRIPTEN_KEEPALIVE void sl_page_visibility(int hidden) {
    if (!theGame || theGame->stopped || bool(hidden) == theGame->hidden) return;
    theGame->hidden = hidden != 0;
    if (theGame->hidden) {
        theGame->app->applicationDidLoseFocus();
        theGame->app->applicationDidEnterBackground();
        persist();
    } else {
        theGame->app->applicationWillEnterForeground();
        theGame->app->applicationDidGainFocus();
        theGame->next = SDL_GetPerformanceCounter();
    }
}

// The running scene, level and store as the script driver's dump gives them:
// what the browser test reads to find buttons (and a look from the console).
EMSCRIPTEN_KEEPALIVE const char* sl_page_state() {
    static std::string json;
    engine::Director* d = engine::Director::getInstance();
    json = game::app::dumpState(d->getTotalTime(), d->getRunningScene(), d->getSettings());
    return json.c_str();
}

// pagehide: the last chance to write the store back.
EMSCRIPTEN_KEEPALIVE void sl_page_hide() {
    if (theGame && !theGame->stopped) persist();
}
}

int main() {
    engine::setLogVerbose(sl_page_verbose() != 0);
    engine::FileUtils::getInstance().setSearchRoots({kAssetRoot});

    game::configureEngineForGame();
    engine::Director* director = engine::Director::getInstance();
    director->setSettings(
        engine::SqliteSettings::open(std::string(kDataMount) + "/" + game::kDataFolderName));
    if (engine::Settings* settings = director->getSettings())
        game::app::chooseFirstRunLanguage(*settings, game::app::preferredLocale());
    director->setClock(std::make_unique<engine::RealClock>());

    auto* g = new WebGame();
    theGame = g;
    engine::agent::onNativeLibraryLoaded(engine::agent::HostEnvironment{}, [g, director] {
        g->app = std::make_unique<game::AppDelegate>(*director);
    });
    g->app->initGLContextAttrs();
    game::installGame(g->app->getSession());

    auto view = game::app::createPortraitView();
    director->setOpenGLView(view);

    // The viewport is the display: the canvas fills the page and letterboxes
    // the design area as the desktop window does. Window size and place have no
    // meaning here.
    g->window = engine::SdlWindow::create("Serpent Legion", sl_viewport_width(),
                                          sl_viewport_height(), false);
    if (!g->window) {
        engine::logWarning("cannot open the canvas: %s", SDL_GetError());
        sl_page_ended();
        return 1;
    }
    director->setRenderer(g->window->createRenderer());
    if (auto* sdl = dynamic_cast<engine::SdlRenderer*>(director->getRenderer()))
        sdl->setBackdrop(engine::Ptr(director->getTextureCache()->addImage(kBackdropPicture)));
    // Web audio lives on the main thread; the browser starts it on the first
    // click or key, which SDL waits for.
    director->setAudioEngine(std::make_unique<engine::SdlAudioEngine>());

    engine::setExitHandler([g](int) { stopGame(*g); });
    if (!g->app->applicationDidFinishLaunching()) {
        sl_page_ended();
        return 1;
    }
    const engine::Size frame = g->window->getDrawableSize();
    view->setFrameSize(frame.width, frame.height);

    g->frequency = SDL_GetPerformanceFrequency();
    g->next = SDL_GetPerformanceCounter();
    // The browser's animation frames drive the loop; main returns to the page.
    emscripten_set_main_loop_arg(step, g, 0, false);
    return 0;
}
