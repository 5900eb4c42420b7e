// Parsing and checking the command line of serpent-legion.
#include "app/options.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "app/script_driver.h"

namespace game::app {

const char* const kUsage =
    "usage: serpent-legion [OPTION]...\n"
    "  --window WxH     window size in pixels (default 450x800, the last size used)\n"
    "  --fullscreen     fill the screen (F11 or Alt+Enter toggles)\n"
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
    "  --roam           that run wanders through random screens and levels instead\n"
    "  --verbose        show the game's diagnostic log lines, not only warnings\n"
    "  --version        print the version and exit\n"
    "  --help           print this help and exit\n";

namespace {

// WIDTHxHEIGHT in digits only, each at most 16384, so no value can overflow;
// the window's own limits are checked after.
bool parseSize(const std::string& text, int& w, int& h) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    int width = 0, height = 0;
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    auto [afterWidth, e1] = std::from_chars(begin, end, width);
    if (e1 != std::errc() || afterWidth == end || *afterWidth != 'x') return false;
    auto [afterHeight, e2] = std::from_chars(afterWidth + 1, end, height);
    if (e2 != std::errc() || afterHeight != end) return false;
    if (width > 16384 || height > 16384) return false;
    w = width;
    h = height;
    return true;
}

}  // namespace

std::string checkWindowSize(int w, int h, int displayW, int displayH) {
    if (w < kMinWindowWidth || h < kMinWindowHeight) {
        return "--window " + std::to_string(w) + "x" + std::to_string(h) +
               " is too small: the smallest window is " + std::to_string(kMinWindowWidth) + "x" +
               std::to_string(kMinWindowHeight);
    }
    int maxW = displayW > 0 ? displayW : kMaxSurfaceSide;
    int maxH = displayH > 0 ? displayH : kMaxSurfaceSide;
    if (w > maxW || h > maxH) {
        return "--window " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the " +
               (displayW > 0 ? "display" : "largest surface") + " (" + std::to_string(maxW) + "x" +
               std::to_string(maxH) + ")";
    }
    return {};
}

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
                error = "--window needs WIDTHxHEIGHT, e.g. 450x800, not \"" + size + "\"";
                return false;
            }
            if (std::string why = checkWindowSize(o.width, o.height, 0, 0); !why.empty()) {
                error = why;
                return false;
            }
            o.sizeGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder name";
                return false;
            }
        } else if (a == "--scene") {
            std::string name;
            if (!value(name)) return false;
            o.scene = {name};
            const size_t argCount = name == "level" ? 2 : 0;
            for (size_t k = 0; k < argCount && i + 1 < args.size(); ++k)
                o.scene.push_back(args[++i]);
            if (std::string why = checkSceneWords(o.scene); !why.empty()) {
                error = "--scene: " + why;
                return false;
            }
        } else if (a == "--autoplay") {
            o.autoplay.on = true;
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                const std::string& text = args[++i];
                int64_t seed = 0;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
                if (ec != std::errc() || end != text.data() + text.size() || seed < 0 ||
                    seed > kMaxAutoplaySeed) {
                    error = "--autoplay takes a whole-number SEED from 0 to " +
                            std::to_string(kMaxAutoplaySeed);
                    return false;
                }
                o.autoplay.seed = seed;
            }
        } else if (a == "--skills") {
            std::string text;
            std::array<int, 4> skills{};
            if (!value(text)) return false;
            if (!parseSkills(text, skills)) {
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
            if (end == text.c_str() || *end != '\0' || !(o.autoplay.hours > 0) ||
                !(o.autoplay.hours < 1e6)) {
                error = "--hours needs a positive number";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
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

}  // namespace game::app
