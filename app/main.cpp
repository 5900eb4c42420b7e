// serpent-legion: command line, window or headless set-up, the start-up hook and the frame loop.
#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_main.h"
#include "app/desktop.h"
#include "app/options.h"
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
#include "engine/render/render_queue.h"
#include "engine/render/sdl_renderer.h"
#include "engine/store/settings.h"
#include "engine/window/sdl_gamepad.h"
#include "engine/window/sdl_window.h"
#include "game/flow/screen_table.h"
#include "game/shell/app_delegate.h"
#include "game/shell/game_identity.h"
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
        sdl->setBackdrop(cache->addImage(kBackdropPicture));
        return;
    }
    cache->addImageAsync(kBackdropPicture, [sdl](engine::Texture2D* t) { sdl->setBackdrop(t); });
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

// The window size against the display, and the script file: what cannot be
// used stops the run before anything starts.
std::optional<int> checkInputs(const Options& options, DisplaySize& display,
                               std::ifstream& scriptFile) {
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

// The store (and the first run's language) and the clock.
void setUpDirector(const Options& options, engine::Director& director) {
    director.setSettings(engine::SqliteSettings::open(
        options.dataDir.empty() ? engine::SqliteSettings::defaultDirectory(game::kDataFolderName)
                                : options.dataDir,
        game::kDataFolderName));
    if (engine::Settings* settings = director.getSettings())
        game::app::chooseFirstRunLanguage(*settings, game::app::preferredLocale());
    const bool headlessAutoplay = options.headless && options.autoplay.on;
    // A script replays identically: its wall clock starts at a fixed epoch and
    // moves with the frames. A headless bot's seed is its start clock.
    if (!options.script.empty() || headlessAutoplay) {
        director.setClock(std::make_unique<engine::VirtualClock>(
            headlessAutoplay ? game::app::autoplayEpoch(options.autoplay.seed)
                             : engine::VirtualClock::kDefaultEpoch));
    } else {
        director.setClock(std::make_unique<engine::RealClock>());
    }
}

// Where the frames go: a window with sound, or an offscreen surface and no
// sound for a headless run.
struct Frontend {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlRenderer> offscreen;
    engine::Size frame;
};

// False when neither a window nor a surface can be made (the reason is printed).
bool openFrontend(const Options& options, DisplaySize display, engine::Director& director,
                  Frontend& out) {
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
    out.window->setIcon(engine::FileUtils::getInstance().fullPathForFilename(kIconPicture));
    out.frame = out.window->getDrawableSize();
    director.setRenderer(out.window->createRenderer());
    useBackdrop(director.getRenderer(), true);
    // The device opens once the first frame is up, so the window shows at once.
    director.setAudioEngine(std::make_unique<engine::DeferredAudioEngine>(
        [] { return std::make_unique<engine::SdlAudioEngine>(); }));
    return true;
}

// Plays the script (a file, or standard input for "-") in the window or headless.
int runScript(const Options& options, std::ifstream& scriptFile, Frontend& front,
              engine::Director& director, engine::GLView& view, game::AppDelegate& app) {
    game::app::ScriptHost host;
    // Controllers for a headless run, made when a script first plugs one in.
    std::unique_ptr<engine::Gamepads> pads;
    host.shot = [&](const std::string& path, std::string& why) {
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
    host.focus = [&](bool gained) {
        if (gained) {
            app.applicationDidGainFocus();
        } else {
            app.applicationDidLoseFocus();
        }
    };
    if (front.window) {
        host.toggleFullscreen = [&] {
            front.window->toggleFullscreen();
            rememberWindow(*front.window, director.getSettings());
        };
    }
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
               game::AppDelegate& app) {
    std::unique_ptr<game::app::AttractMode> attract;
    if (options.autoplay.on)
        attract = std::make_unique<game::app::AttractMode>(options.autoplay.seed);
    window.runLoop(director, [&](const engine::SdlWindow::Events& events) {
        if (attract) attract->beforeFrame();
        if (events.focusLost) app.applicationDidLoseFocus();
        if (events.enteredBackground) app.applicationDidEnterBackground();
        if (events.enteredForeground) app.applicationWillEnterForeground();
        if (events.focusGained) app.applicationDidGainFocus();
        if (events.fullscreenChanged) rememberWindow(window, director.getSettings());
    });
}

int runGame(int argc, char** argv) {
    // Decoded pictures are large and short-lived on the CPU side (freed once
    // drawn): a fixed threshold keeps them in their own mappings, handed back
    // to the system when freed, instead of letting the heap grow around them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    Options options;
    if (std::optional<int> exit = readCommandLine(argc, argv, options)) return *exit;
    DisplaySize display;
    std::ifstream scriptFile;
    if (std::optional<int> exit = checkInputs(options, display, scriptFile)) return *exit;

    game::configureEngineForGame();
    engine::Director* director = engine::Director::getInstance();
    setUpDirector(options, *director);
    if (game::app::stopsAsSecondCopy(*director->getSettings(), options.headless, std::cerr))
        return 1;

    // The desktop host's start-up hook: log, create the application object,
    // hand over the (absent) Java VM to the agent's bridge.
    std::unique_ptr<game::AppDelegate> app;
    engine::agent::onNativeLibraryLoaded(engine::agent::HostEnvironment{},
                                         [&app] { app = std::make_unique<game::AppDelegate>(); });
    app->initGLContextAttrs();
    game::installGame(app->getSession());

    // The launch fits the design width to a portrait frame; the real frame
    // (any shape) letterboxes that design area afterwards.
    auto view = game::app::createPortraitView();
    director->setOpenGLView(view);

    Frontend front;
    if (!openFrontend(options, display, *director, front)) return 1;
    if (engine::SdlWindow* window = front.window.get()) {
        // The options screen's fullscreen switch.
        app->getSession().setFullscreenHooks(
            [window, director](bool on) {
                window->setFullscreen(on);
                rememberWindow(*window, director->getSettings());
            },
            [window] { return window->isFullscreen(); });
    }

    if (!options.scene.empty()) {
        app->setFirstScene([words = options.scene] {
            std::string ignored;  // checked with the options
            return game::app::createSceneByName(words, ignored);
        });
    }
    if (options.autoplay.skills) game::app::storeSkills(*options.autoplay.skills);
    if (!app->applicationDidFinishLaunching()) return 1;
    view->setFrameSize(front.frame.width, front.frame.height);

    int status = 0;
    if (options.headless && options.autoplay.on) {
        status = options.scene.empty()
                     ? game::app::runHeadlessFromLaunch(options.autoplay, std::cout)
                     : game::app::runHeadlessLevel(options.autoplay, std::cout);
    } else if (!options.script.empty()) {
        status = runScript(options, scriptFile, front, *director, *view, *app);
    } else {
        runWindow(options, *front.window, *director, *app);
    }

    if (front.window) rememberWindow(*front.window, director->getSettings());
    if (engine::Settings* settings = director->getSettings()) settings->flush();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return game::app::runCatchingAll([&] { return runGame(argc, argv); });
}
