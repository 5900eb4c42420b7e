// serpent-legion: command line, window or headless set-up, the start-up hook and the frame loop.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_main.h"
#include "app/script_driver.h"
#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/render/render_queue.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sdl_window.h"
#include "engine/store/settings.h"
#include "game/flow/screen_table.h"
#include "game/shell/app_delegate.h"
#include "platform/startup_hook.h"

namespace {

constexpr int kExitUsage = 2;

struct Options {
    int width = 450, height = 800;
    bool fullscreen = false;
    bool headless = false;
    std::string script;  // "" none, "-" standard input
    std::string dataDir;
    std::vector<std::string> scene;
    bool help = false;
    game::app::AutoplayOptions autoplay;
};

const char* const kUsage =
    "usage: serpent-legion [--window WxH] [--fullscreen] [--headless] [--script FILE|-]\n"
    "                      [--data-dir DIR] [--scene NAME [ARGS]]\n"
    "                      [--autoplay [SEED]] [--skills L1,L2,L3,L4] [--hours H] [--roam]\n"
    "  --window WxH     window size in pixels (default 450x800)\n"
    "  --fullscreen     fill the screen\n"
    "  --headless       no window and no sound device; needs --script or --autoplay\n"
    "  --script FILE|-  play the commands of FILE, or of standard input as they come\n"
    "  --data-dir DIR   keep the settings store (settings.db) in DIR\n"
    "  --scene NAME     start on a screen: loading, menu, help, topics, atlas,\n"
    "                   level TOPIC LEVEL, bonus\n"
    "  --autoplay [SEED] the bot plays: headless with --scene level T L one level, printing\n"
    "                   a JSON line with the result; headless otherwise it plays from the\n"
    "                   launch for --hours game hours; in a window until a key or click\n"
    "  --skills L1,L2,L3,L4  store these skill levels (0-20) for every topic first\n"
    "  --hours H        game hours of a headless run from the launch (default 1)\n"
    "  --roam           that run wanders through random screens and levels instead\n";

bool parseSize(const std::string& text, int& w, int& h) {
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &consumed) != 2) return false;
    return consumed == int(text.size()) && w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

// False with `error` set when the command line is wrong.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--window") {
            std::string size;
            if (!value(size)) return false;
            if (!parseSize(size, o.width, o.height)) {
                error = "--window needs WIDTHxHEIGHT, e.g. 450x800";
                return false;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--scene") {
            std::string name;
            if (!value(name)) return false;
            o.scene = {name};
            const size_t argCount = name == "level" ? 2 : 0;
            for (size_t k = 0; k < argCount && i + 1 < args.size(); ++k)
                o.scene.push_back(args[++i]);
            if (std::string why = game::app::checkSceneWords(o.scene); !why.empty()) {
                error = "--scene: " + why;
                return false;
            }
        } else if (a == "--autoplay") {
            o.autoplay.on = true;
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                try {
                    o.autoplay.seed = std::stoll(args[++i]);
                } catch (...) {
                    error = "--autoplay takes a whole-number SEED";
                    return false;
                }
            }
        } else if (a == "--skills") {
            std::string text;
            std::array<int, 4> skills{};
            if (!value(text)) return false;
            if (!game::app::parseSkills(text, skills)) {
                error = "--skills needs four levels 0-20, e.g. 10,10,10,10";
                return false;
            }
            o.autoplay.skills = skills;
        } else if (a == "--roam") {
            o.autoplay.roam = true;
        } else if (a == "--hours") {
            std::string text;
            if (!value(text)) return false;
            char* end = nullptr;
            o.autoplay.hours = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !(o.autoplay.hours > 0)) {
                error = "--hours needs a positive number";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.autoplay.on && !o.script.empty()) {
        error = "--autoplay and --script do not go together";
        return false;
    }
    if (o.headless && o.script.empty() && !o.autoplay.on) {
        error = "--headless needs --script FILE, --script - or --autoplay";
        return false;
    }
    return true;
}

// The asset tree beside the sources when this build can see it, else ./assets.
std::string assetRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory(SL_SOURCE_ASSETS, ec)) return SL_SOURCE_ASSETS;
    return "assets";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::cerr << "serpent-legion: " << error << "\n" << kUsage;
        return kExitUsage;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    // A script that cannot be read stops the run before anything starts.
    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) {
            std::cerr << "serpent-legion: cannot read the script " << options.script << "\n";
            return kExitUsage;
        }
    }

    engine::FileUtils::getInstance().setSearchRoots({assetRoot()});
    engine::Director* director = engine::Director::getInstance();
    director->setSettings(engine::SqliteSettings::open(
        options.dataDir.empty() ? engine::SqliteSettings::defaultDirectory() : options.dataDir));

    const bool scripted = !options.script.empty();
    const bool headlessAutoplay = options.headless && options.autoplay.on;
    // A script replays identically: its wall clock starts at a fixed epoch and
    // moves with the frames. A headless bot's seed is its start clock.
    if (scripted || headlessAutoplay) {
        director->setClock(std::make_unique<engine::VirtualClock>(
            headlessAutoplay ? game::app::autoplayEpoch(options.autoplay.seed)
                             : engine::VirtualClock::kDefaultEpoch));
    } else {
        director->setClock(std::make_unique<engine::RealClock>());
    }

    // The desktop host's start-up hook: log, create the application object,
    // hand over the (absent) Java VM to the agent's bridge.
    std::unique_ptr<game::AppDelegate> app;
    engine::agent::onNativeLibraryLoaded(engine::agent::HostEnvironment{},
                                         [&app] { app = std::make_unique<game::AppDelegate>(); });
    app->initGLContextAttrs();
    game::installGame(app->getSession());

    // The view comes from the host (window or offscreen surface); the launch reuses it.
    auto view = engine::GLView::createWithRect(
        "serpent-legion", engine::Rect(0, 0, float(options.width), float(options.height)));
    director->setOpenGLView(view);

    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Renderer> offscreen;
    if (options.headless) {
        director->setAudioEngine(std::make_unique<engine::NullAudioEngine>());
        // Frames are only drawn for a shot, so a long wait costs no drawing.
        offscreen = engine::SdlRenderer::createOffscreen(options.width, options.height);
        if (!offscreen) {
            std::cerr << "serpent-legion: cannot make an offscreen surface\n";
            return 1;
        }
    } else {
        window = engine::SdlWindow::create("Serpent Legion", options.width, options.height,
                                           options.fullscreen);
        if (!window) {
            std::cerr << "serpent-legion: cannot open a window (try --headless --script FILE)\n";
            return 1;
        }
        view->setFrameSize(window->getDrawableSize().width, window->getDrawableSize().height);
        director->setRenderer(window->createRenderer());
        director->setAudioEngine(std::make_unique<engine::SdlAudioEngine>());
    }

    if (!options.scene.empty()) {
        app->setFirstScene([words = options.scene] {
            std::string ignored;  // checked with the options
            return game::app::createSceneByName(words, ignored);
        });
    }
    if (options.autoplay.skills) game::app::storeSkills(*options.autoplay.skills);
    if (!app->applicationDidFinishLaunching()) return 1;

    int status = 0;
    if (headlessAutoplay) {
        status = options.scene.empty()
                     ? game::app::runHeadlessFromLaunch(options.autoplay, std::cout)
                     : game::app::runHeadlessLevel(options.autoplay, std::cout);
    } else if (scripted) {
        game::app::ScriptHost host;
        host.shot = [&](const std::string& path, std::string& why) {
            engine::Renderer* renderer = offscreen ? offscreen.get() : director->getRenderer();
            if (!renderer) {
                why = "no renderer";
                return false;
            }
            engine::RenderQueue queue;
            director->buildRenderQueue(queue);
            renderer->render(queue, *view);
            if (!renderer->saveScreenshot(path)) {
                why = "cannot write the picture";
                return false;
            }
            return true;
        };
        if (window) {
            host.frameDone = [&] { window->pumpEvents(); };
        }
        if (options.script == "-") {
            status = game::app::ScriptDriver(std::cin, std::cout, std::cerr, host).run();
        } else {
            status = game::app::ScriptDriver(scriptFile, std::cout, std::cerr, host).run();
        }
    } else {
        std::unique_ptr<game::app::AttractMode> attract;
        if (options.autoplay.on)
            attract = std::make_unique<game::app::AttractMode>(options.autoplay.seed);
        window->runLoop(*director, [&app, &attract](const engine::SdlWindow::Events& events) {
            if (attract) attract->beforeFrame();
            if (events.enteredBackground) app->applicationDidEnterBackground();
            if (events.enteredForeground) app->applicationWillEnterForeground();
        });
    }

    if (engine::Settings* settings = director->getSettings()) settings->flush();
    return status;
}
