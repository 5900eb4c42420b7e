// serpent-legion: command line, window or headless set-up, the start-up hook and the frame loop.
#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_main.h"
#include "app/desktop.h"
#include "app/options.h"
#include "app/replay_main.h"
#include "app/replay_player.h"
#include "app/run_guard.h"
#include "app/script_driver.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/deferred_audio_engine.h"
#include "engine/audio/sdl_audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "engine/render/render_queue.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "engine/store/settings.h"
#include "engine/window/sdl_gamepad.h"
#include "engine/window/sdl_window.h"
#include "game/flow/screen_table.h"
#include "game/shell/app_delegate.h"
#include "game/shell/game_identity.h"
#include "game/shell/store_keys.h"
#include "platform/startup_hook.h"

namespace {

using game::app::kExitUsage;
using game::app::Options;

constexpr const char* kTitle = "Serpent Legion";
constexpr const char* kIconPicture = "desktop/icons/128x128.png";
constexpr const char* kBackdropPicture = "desktop/backdrop.png";

struct DisplaySize {
    int width = 0, height = 0;  // 0: unknown (no display)
};

// The video subsystem stays up for the window made next: connecting to the
// display twice would cost the first frame a few tens of milliseconds.
DisplaySize desktopSize() {
    DisplaySize d;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return d;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        d.width = mode.w;
        d.height = mode.h;
    }
    return d;
}

// The window's size and place: the command line's, else the one it was left at
// when that still fits the display, else the default.
game::app::WindowPlace chooseWindowPlace(const Options& o, engine::Settings* settings,
                                         DisplaySize display) {
    game::app::WindowPlace place;
    place.width = o.width;
    place.height = o.height;
    game::app::WindowPlace stored;
    if (settings) stored = game::app::loadWindowPlace(*settings);
    if (!o.sizeGiven && stored.hasSize &&
        game::app::checkWindowSize(stored.width, stored.height, display.width, display.height)
            .empty()) {
        place.width = stored.width;
        place.height = stored.height;
        place.hasPosition = stored.hasPosition && stored.x >= 0 && stored.y >= 0 &&
                            (display.width == 0 || stored.x + 40 < display.width) &&
                            (display.height == 0 || stored.y + 40 < display.height);
        place.x = stored.x;
        place.y = stored.y;
    }
    place.fullscreen = o.fullscreen || stored.fullscreen;
    return place;
}

void rememberWindow(const engine::SdlWindow& window, engine::Settings* settings) {
    if (!settings) return;
    engine::Rect r = window.getWindowedRect();
    game::app::WindowPlace place;
    place.x = int(r.origin.x);
    place.y = int(r.origin.y);
    place.width = int(r.size.width);
    place.height = int(r.size.height);
    place.fullscreen = window.isFullscreen();
    game::app::saveWindowPlace(*settings, place);
}

// A window decodes it off the main thread, so the first frame does not wait
// for it: bars (if the window has any) stay black for the frames before it.
void useBackdrop(engine::Renderer* renderer, bool inWindow) {
    auto* sdl = dynamic_cast<engine::SdlRenderer*>(renderer);
    if (!sdl) return;
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    if (!inWindow) {
        sdl->setBackdrop(engine::Ptr(cache->addImage(kBackdropPicture)));
        return;
    }
    cache->addImageAsync(kBackdropPicture,
                         [sdl](engine::Texture2D* t) { sdl->setBackdrop(engine::Ptr(t)); });
}

// Reads the command line and answers --help and --version; an exit status
// when the run ends here.
std::optional<int> readCommandLine(int argc, char** argv, Options& options) {
    std::string error;
    if (!game::app::parseOptions(argc, argv, options, error)) {
        std::cerr << "serpent-legion: " << error << "\n" << game::app::kUsage;
        return kExitUsage;
    }
    if (options.help) {
        std::cout << game::app::kUsage;
        return 0;
    }
    engine::setLogVerbose(options.verbose);
    const std::string assets = game::app::findAssetRoot();
    engine::FileUtils::getInstance().setSearchRoots({assets});
    engine::log("assets: %s", assets.c_str());
    if (options.version) {
        const std::string version = game::app::versionText();
        if (version.empty()) {
            std::cerr << "serpent-legion: no version text in " << assets << "/ChineseWords.xml\n";
            return 1;
        }
        std::cout << version << "\n" << game::app::buildDetails();
        return 0;
    }
    return std::nullopt;
}

// The window size against the display: a size that does not fit stops the
// run before anything starts.
std::optional<int> checkDisplay(const Options& options, DisplaySize& display) {
    if (!options.headless) {
        display = desktopSize();
        if (options.sizeGiven) {
            if (std::string why = game::app::checkWindowSize(options.width, options.height,
                                                             display.width, display.height);
                !why.empty()) {
                std::cerr << "serpent-legion: " << why << "\n" << game::app::kUsage;
                return kExitUsage;
            }
        }
    }
    return std::nullopt;
}

// The script file: one that cannot be read stops the run before anything starts.
std::optional<int> openScript(const Options& options, std::ifstream& scriptFile) {
    if (!options.script.empty() && options.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(options.script, ec)) {
            std::cerr << "serpent-legion: the script " << options.script << " is a folder\n";
            return kExitUsage;
        }
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::cerr << "serpent-legion: cannot read the script " << options.script << "\n";
            return kExitUsage;
        }
    }
    return std::nullopt;
}

std::string dataFolder(const Options& options) {
    return options.dataDir.empty() ? engine::SqliteSettings::defaultDirectory(game::kDataFolderName)
                                   : options.dataDir;
}

// A window's first start writes its language once the first frame is out: a
// new file's first write waits for two syncs. The batch also ends on every way
// out before that frame, so nothing written meanwhile is lost.
class FirstFrameBatch {
  public:
    FirstFrameBatch() = default;
    FirstFrameBatch(const FirstFrameBatch&) = delete;
    FirstFrameBatch& operator=(const FirstFrameBatch&) = delete;
    ~FirstFrameBatch() { end(); }
    void begin(engine::Director& d, engine::Settings& s) {
        director = &d;
        settings = &s;
        s.beginBatch();
        d.whenFirstFrameDrawn([this] { end(); });
    }
    void end() {
        // A store replaced meanwhile took its batch with it.
        if (settings && director->getSettings() == settings) settings->endBatch();
        settings = nullptr;
    }

  private:
    engine::Director* director = nullptr;
    engine::Settings* settings = nullptr;
};

// The store (and the first run's language) and the clock; a replay's come from its recording.
void setUpDirector(const Options& options, const game::app::Recording* replay,
                   std::unique_ptr<engine::Settings> store, engine::Director& director,
                   FirstFrameBatch& firstFrame) {
    if (replay) {
        game::app::prepareReplay(*replay, director);
        return;
    }
    director.setSettings(std::move(store));
    if (engine::Settings* settings = director.getSettings()) {
        // A kept save has its language already: nothing to wait for.
        if (!options.headless && !settings->hasKey(game::keys::kIsEng))
            firstFrame.begin(director, *settings);
        game::app::chooseFirstRunLanguage(*settings, game::app::preferredLocale());
    }
    const bool headlessAutoplay = options.headless && options.autoplay.on;
    // A script replays identically: its wall clock starts at a fixed epoch and
    // moves with the frames. A headless bot's seed is its start clock.
    if (!options.script.empty() || headlessAutoplay) {
        director.setClock(std::make_unique<engine::VirtualClock>(
            headlessAutoplay ? game::app::autoplayEpoch(options.autoplay.seed)
                             : engine::VirtualClock::kDefaultEpoch));
    } else {
        // A window's clock moves with the frames too, kept near the real time.
        director.setClock(game::app::makeWindowClock());
    }
}

// Where the frames go: a window with sound, or an offscreen surface and no
// sound for a headless run.
struct Frontend {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlRenderer> offscreen;
    // A window's replay draws when it shows a frame, not the director each frame it runs.
    std::unique_ptr<engine::Renderer> replayRenderer;
    engine::Size frame;
};

// False when neither a window nor a surface can be made (the reason is printed).
bool openFrontend(const Options& options, DisplaySize display, engine::Director& director,
                  Frontend& out, bool replaying) {
    out.frame = engine::Size(float(options.width), float(options.height));
    if (options.headless) {
        director.setAudioEngine(std::make_unique<engine::NullAudioEngine>());
        // Frames are only drawn for a shot, so a long wait costs no drawing, and
        // pictures are decoded only when a shot first shows them.
        director.getTextureCache()->setPixelsOnDemand(true);
        out.offscreen = engine::SdlRenderer::createOffscreen(options.width, options.height);
        if (!out.offscreen) {
            std::cerr << "serpent-legion: cannot make an offscreen surface\n";
            return false;
        }
        useBackdrop(out.offscreen.get(), false);
        return true;
    }
    game::app::WindowPlace place = chooseWindowPlace(options, director.getSettings(), display);
    out.window =
        engine::SdlWindow::create(kTitle, place.width, place.height, place.fullscreen,
                                  place.hasPosition ? place.x : engine::SdlWindow::kCentered,
                                  place.hasPosition ? place.y : engine::SdlWindow::kCentered);
    // The window holds the video subsystem now; the display query lets go of it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!out.window) {
        std::cerr << "serpent-legion: cannot open a window (try --headless --script FILE)\n";
        return false;
    }
    engine::traceStartup("window");
    out.frame = out.window->getDrawableSize();
    const std::string icon = engine::FileUtils::getInstance().fullPathForFilename(kIconPicture);
    if (replaying) {
        out.window->setIcon(icon);
        out.replayRenderer = out.window->createRenderer(false);
        useBackdrop(out.replayRenderer.get(), true);
    } else {
        // The drawing context is made on the first frame: by then the first
        // screen has asked for its pictures, and the loaders decode them while
        // the main thread makes the context.
        auto backdrop = std::make_shared<engine::Ptr<engine::Texture2D>>();
        director.getTextureCache()->addImageAsync(
            kBackdropPicture, [&director, backdrop](engine::Texture2D* t) {
                *backdrop = engine::Ptr(t);
                if (auto* sdl = dynamic_cast<engine::SdlRenderer*>(director.getRenderer()))
                    sdl->setBackdrop(*backdrop);
            });
        director.setRendererOnFirstDraw([window = out.window.get(), backdrop] {
            std::unique_ptr<engine::Renderer> r = window->createRenderer();
            engine::traceStartup("renderer");
            auto* sdl = dynamic_cast<engine::SdlRenderer*>(r.get());
            if (sdl && *backdrop) sdl->setBackdrop(*backdrop);
            return r;
        });
        // The title bar's picture is no part of the first frame.
        director.whenFirstFrameDrawn([window = out.window.get(), icon] { window->setIcon(icon); });
    }
    // The device opens once the first frame is up, so the window shows at once.
    director.setAudioEngine(std::make_unique<engine::DeferredAudioEngine>(
        [] { return std::make_unique<engine::SdlAudioEngine>(); }));
    return true;
}

void focusChanged(game::AppDelegate& app, game::app::Recorder* recorder, bool gained) {
    if (recorder) recorder->focus(gained);
    if (gained) {
        app.applicationDidGainFocus();
    } else {
        app.applicationDidLoseFocus();
    }
}

void foregroundChanged(game::AppDelegate& app, game::app::Recorder* recorder, bool back) {
    if (recorder) recorder->foreground(back);
    if (back) {
        app.applicationWillEnterForeground();
    } else {
        app.applicationDidEnterBackground();
    }
}

// Plays the script (a file, or standard input for "-") in the window or headless.
int runScript(const Options& options, std::ifstream& scriptFile, Frontend& front,
              engine::Director& director, engine::GLView& view, game::AppDelegate& app,
              game::app::Recorder* recorder) {
    game::app::ScriptHost host;
    // Controllers for a headless run, made when a script first plugs one in.
    std::unique_ptr<engine::Gamepads> pads;
    host.shot = [&](const std::string& path, std::string& why) {
        // A window's renderer is made with its first frame.
        if (!front.offscreen && !director.getRenderer()) director.drawScene();
        engine::Renderer* renderer =
            front.offscreen ? front.offscreen.get() : director.getRenderer();
        if (!renderer) {
            why = "no renderer";
            return false;
        }
        engine::RenderQueue queue;
        director.buildRenderQueue(queue);
        renderer->render(queue, view);
        if (!renderer->saveScreenshot(path)) {
            why = "cannot write the picture: " + game::app::whyCannotWrite(path);
            return false;
        }
        return true;
    };
    const auto pumpPads = [&] {
        if (front.window) {
            front.window->pumpEvents();
        } else if (pads) {
            pads->poll(director.getEventDispatcher());
        }
    };
    host.frameDone = pumpPads;
    host.focus = [&](bool gained) { focusChanged(app, recorder, gained); };
    if (front.window) {
        host.toggleFullscreen = [&] {
            front.window->toggleFullscreen();
            rememberWindow(*front.window, director.getSettings());
        };
    }
    host.external = [&](const game::app::Command& c) {
        if (!recorder) return;
        if (c.kind == game::app::Command::Kind::Set) recorder->storeSet(c.name, c.isBool, c.value);
        if (c.kind == game::app::Command::Kind::Clock) recorder->clockSet(c.epoch * 1000000);
        if (c.kind == game::app::Command::Kind::Scene) recorder->sceneJump(c.args);
    };
    host.pad = [&](const std::vector<std::string>& words, std::string& why) {
        if (!front.window && !pads) pads = std::make_unique<engine::Gamepads>();
        bool done = false;
        if (words[0] == "attach") {
            done = engine::VirtualGamepad::attach(why);
        } else if (words[0] == "detach") {
            done = engine::VirtualGamepad::detach(why);
        } else if (words[0] == "press" || words[0] == "release") {
            done = engine::VirtualGamepad::setButton(words[1], words[0] == "press", why);
        } else {
            // Checked from -1 to 1 with the line; strtof cannot throw on a tiny value.
            done = engine::VirtualGamepad::setAxis(words[1], std::strtof(words[2].c_str(), nullptr),
                                                   why);
        }
        // The pad's events reach the game now, as a key does.
        pumpPads();
        return done;
    };
    int status = 0;
    if (options.script == "-") {
        status = game::app::ScriptDriver(std::cin, std::cout, std::cerr, host).run();
    } else {
        status = game::app::ScriptDriver(scriptFile, std::cout, std::cerr, host).run();
    }
    if (engine::VirtualGamepad::isAttached()) {
        std::string ignored;
        engine::VirtualGamepad::detach(ignored);
        pumpPads();
    }
    return status;
}

// A player's run: the window's loop until it closes, with the attract mode's
// bot when --autoplay asks for it.
void runWindow(const Options& options, engine::SdlWindow& window, engine::Director& director,
               game::AppDelegate& app, game::app::Recorder* recorder) {
    std::unique_ptr<game::app::AttractMode> attract;
    if (options.autoplay.on) {
        attract = std::make_unique<game::app::AttractMode>(options.autoplay.seed);
        attract->setJumpObserver(options.autoplay.onJump);
    }
    game::app::WindowClockSync clock;
    window.runLoop(director, [&](const engine::SdlWindow::Events& events) {
        clock.beforeFrame(director, recorder);
        if (attract) attract->beforeFrame();
        if (events.focusLost) focusChanged(app, recorder, false);
        if (events.enteredBackground) foregroundChanged(app, recorder, false);
        if (events.enteredForeground) foregroundChanged(app, recorder, true);
        if (events.focusGained) focusChanged(app, recorder, true);
        if (events.fullscreenChanged) rememberWindow(window, director.getSettings());
    });
}

// Plays --replay's recording in the window or headless.
int runReplay(const game::app::Recording& recording, const Options& options, Frontend& front,
              game::AppDelegate& app, uint64_t hostDecodes) {
    game::app::ReplayHost host;
    host.focus = [&](bool gained) { focusChanged(app, nullptr, gained); };
    host.foreground = [&](bool back) { foregroundChanged(app, nullptr, back); };
    host.hostDecodes = hostDecodes;
    host.window = front.window.get();
    host.renderer = front.replayRenderer.get();
    return game::app::runReplay(recording, host, options.speed, std::cout, std::cerr);
}

// A build without threads opens the store when it is first asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kStoreOpening = std::launch::deferred;
#else
constexpr std::launch kStoreOpening = std::launch::async;
#endif

// What the command line asks for, read and checked before anything starts.
struct Launch {
    Options options;
    std::optional<game::app::Recording> replay;
    std::future<std::unique_ptr<engine::Settings>> store;  // none for a replay
    DisplaySize display;
    std::ifstream scriptFile;
};

std::optional<int> readLaunch(int argc, char** argv, Launch& launch) {
    Options& options = launch.options;
    if (std::optional<int> exit = readCommandLine(argc, argv, options)) return *exit;
    if (!options.replay.empty()) {
        launch.replay.emplace();
        if (std::optional<int> exit = game::app::loadReplay(options, *launch.replay)) return *exit;
    }
    if (std::optional<int> exit = openScript(options, launch.scriptFile)) return *exit;
    // The store opens while the display is asked for its size: a first start
    // waits for the disk there, the display query for the X server. A usage
    // error leaves the save alone, so a size the display may refuse is
    // checked before the store opens.
    const auto openStore = [&launch, folder = dataFolder(options)] {
        launch.store = std::async(kStoreOpening, [folder] {
            return engine::SqliteSettings::open(folder, game::kDataFolderName);
        });
    };
    const bool sizeToCheck = !options.headless && options.sizeGiven;
    if (!launch.replay && !sizeToCheck) openStore();
    if (std::optional<int> exit = checkDisplay(options, launch.display)) return *exit;
    if (!launch.replay && sizeToCheck) openStore();
    // A replay's window takes the recorded size.
    if (launch.replay) options.sizeGiven = true;
    return std::nullopt;
}

// The options screen's fullscreen switch, in a window.
void connectFullscreenSwitch(const Frontend& front, engine::Director* director,
                             game::AppDelegate& app) {
    engine::SdlWindow* window = front.window.get();
    if (!window) return;
    app.getSession().setFullscreenHooks(
        [window, director](bool on) {
            window->setFullscreen(on);
            rememberWindow(*window, director->getSettings());
        },
        [window] { return window->isFullscreen(); });
}

// Runs the mode asked for (replay, headless bot, script or window) to its end.
int play(Launch& launch, Frontend& front, engine::Director& director, engine::GLView& view,
         game::AppDelegate& app, game::app::Recorder* recorder, uint64_t hostDecodes) {
    const Options& options = launch.options;
    if (launch.replay) return runReplay(*launch.replay, options, front, app, hostDecodes);
    if (options.headless && options.autoplay.on) {
        return options.scene.empty() ? game::app::runHeadlessFromLaunch(options.autoplay, std::cout)
                                     : game::app::runHeadlessLevel(options.autoplay, std::cout);
    }
    if (!options.script.empty())
        return runScript(options, launch.scriptFile, front, director, view, app, recorder);
    runWindow(options, *front.window, director, app, recorder);
    return 0;
}

int runGame(int argc, char** argv) {
    // The loaders' decode buffers come and go by the hundred while the first
    // frame is being made: from the heap they are used again, where a mapping
    // each would zero fresh pages and unmap them, stalling the main thread's
    // page faults. The texture cache hands the heap's free pages back when a
    // screen's pictures are let go.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    engine::traceStartup("main");
    Launch launch;
    if (std::optional<int> exit = readLaunch(argc, argv, launch)) return *exit;
    engine::traceStartup("display query");
    Options& options = launch.options;
    std::optional<game::app::Recording>& replay = launch.replay;

    game::configureEngineForGame();
    engine::traceStartup("engine configured");
    engine::Director* director = engine::Director::getInstance();
    FirstFrameBatch firstFrame;
    setUpDirector(options, replay ? &*replay : nullptr, replay ? nullptr : launch.store.get(),
                  *director, firstFrame);
    if (!replay && options.seed) director->getRandom().srand48(*options.seed);
    engine::traceStartup("store open");
    // A replay plays in memory and leaves the data folder to whoever holds it.
    if (!replay &&
        game::app::stopsAsSecondCopy(*director->getSettings(), options.headless, std::cerr))
        return 1;

    // The desktop host's start-up hook: log, create the application object,
    // hand over the (absent) Java VM to the agent's bridge.
    std::unique_ptr<game::AppDelegate> app;
    engine::agent::onNativeLibraryLoaded(engine::agent::HostEnvironment{}, [&app, director] {
        app = std::make_unique<game::AppDelegate>(*director);
    });
    app->initGLContextAttrs();
    game::installGame(app->getSession());
    engine::traceStartup("app object");

    // The launch fits the design width to a portrait frame; the real frame
    // (any shape) letterboxes that design area afterwards.
    auto view = game::app::createPortraitView();
    director->setOpenGLView(view);

    Frontend front;
    if (!openFrontend(options, launch.display, *director, front, replay.has_value())) return 1;
    engine::traceStartup("frontend");
    if (replay) front.frame = engine::Size(float(replay->frameWidth), float(replay->frameHeight));
    connectFullscreenSwitch(front, director, *app);

    if (!options.scene.empty()) {
        app->setFirstScene([words = options.scene] {
            std::string ignored;  // checked with the options
            return game::app::createSceneByName(words, ignored);
        });
    }
    if (options.autoplay.skills) game::app::storeSkills(*options.autoplay.skills);
    std::string recordError;
    std::unique_ptr<game::app::Recorder> recorder = game::app::startRecording(
        options, *director, front.frame, dataFolder(options), recordError);
    if (!recordError.empty()) {
        std::cerr << "serpent-legion: " << recordError << "\n";
        return 1;
    }
    // Decodes queued so far are the host's (the backdrop), not the game's.
    const uint64_t hostDecodes = director->getTextureCache()->getQueuedCount();
    if (recorder)
        options.autoplay.onJump = [&](const std::vector<std::string>& w) { recorder->botJump(w); };
    if (!app->applicationDidFinishLaunching()) return 1;
    engine::traceStartup("launched");
    view->setFrameSize(front.frame.width, front.frame.height);

    int status = play(launch, front, *director, *view, *app, recorder.get(), hostDecodes);
    if (recorder) recorder->finish("quit");

    firstFrame.end();
    if (front.window) rememberWindow(*front.window, director->getSettings());
    if (engine::Settings* settings = director->getSettings()) settings->flush();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return game::app::runCatchingAll([&] { return runGame(argc, argv); });
}
