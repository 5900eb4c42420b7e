// The script driver: parses command lines and runs them on the director frame by frame.
#include "app/script_driver.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/json_dump.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/number_text.h"
#include "engine/store/settings.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/store_keys.h"

namespace game::app {

namespace {

constexpr double kFramesPerSecond = 60;
// A day of frames; longer waits are surely a typo and would hang the run.
constexpr double kMaxWaitSeconds = 86400;
constexpr int kTouchId = 0;
// Touches this far outside the design space are a typo, not a gesture.
constexpr double kMaxCoordinate = 10000;
// The last second of the year 9999: the virtual clock counts microseconds in 64 bits.
constexpr int64_t kMaxEpoch = 253402300799;

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string w; stream >> w;) words.push_back(w);
    return words;
}

bool parseInt64(const std::string& s, int64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseInt32(const std::string& s, int32_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, double& v) {
    return engine::parseDecimal(s, v) && std::isfinite(v);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) !=
            suffix[i]) {
            return false;
        }
    }
    return true;
}

bool parsePoint(const std::string& xs, const std::string& ys, Command& c) {
    double x, y;
    if (!parseFloat(xs, x) || !parseFloat(ys, y)) return false;
    if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
    c.x = float(x);
    c.y = float(y);
    return true;
}

ParsedLine fail(std::string why) {
    return ParsedLine{std::nullopt, std::move(why)};
}
ParsedLine ok(Command c) {
    return ParsedLine{std::move(c), {}};
}

// errno's text, or a plain fallback when the call left none.
std::string errnoText(const char* fallback) {
    return errno != 0 ? std::strerror(errno) : fallback;
}

engine::Director* director() {
    return engine::Director::getInstance();
}

constexpr const char* kSceneNames = "loading, menu, help, topics, atlas, level T L, bonus";

// The engine keys of scriptKeyNames(), in its order.
const engine::KeyCode kScriptKeys[] = {
    engine::KeyCode::Back,  engine::KeyCode::Backspace, engine::KeyCode::Enter,
    engine::KeyCode::Up,    engine::KeyCode::Down,      engine::KeyCode::Left,
    engine::KeyCode::Right, engine::KeyCode::W,         engine::KeyCode::A,
    engine::KeyCode::S,     engine::KeyCode::D,         engine::KeyCode::Space,
    engine::KeyCode::P,     engine::KeyCode::F11};
constexpr const char* kScriptKeyNames[] = {"back", "backspace", "enter", "up", "down",
                                           "left", "right",     "w",     "a",  "s",
                                           "d",    "space",     "p",     "f11"};
static_assert(std::size(kScriptKeys) == std::size(kScriptKeyNames));

}  // namespace

const std::vector<std::string>& scriptKeyNames() {
    static const std::vector<std::string> names(std::begin(kScriptKeyNames),
                                                std::end(kScriptKeyNames));
    return names;
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = "cannot write the file: " + errnoText("cannot open it");
        return false;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const std::string writeError = written ? "" : errnoText("short write");
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        why = "cannot write the file: " + (written ? errnoText("cannot close it") : writeError);
        return false;
    }
    return true;
}

std::string whyCannotWrite(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        return "the folder " + parent.string() + " does not exist";
    }
    if (fs::is_directory(path, ec)) return path + " is a folder";
    errno = 0;
    if (::access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) {
        return "the folder cannot be written: " + errnoText("refused");
    }
    return "the disk may be full or the file cannot be replaced";
}

ParsedLine parseLine(const std::string& rawLine) {
    std::string line = rawLine.substr(0, rawLine.find('#'));
    const std::vector<std::string> w = splitWords(line);
    if (w.empty()) return {};
    const std::string& name = w[0];
    const size_t n = w.size();
    Command c;

    if (name == "wait") {
        double seconds;
        if (n != 2 || !parseFloat(w[1], seconds) || seconds < 0 || seconds > kMaxWaitSeconds) {
            return fail("wait needs seconds from 0 to 86400");
        }
        c.kind = Command::Kind::Wait;
        c.frames = int(std::lround(seconds * kFramesPerSecond));
        return ok(c);
    }
    if (name == "tap") {
        if (n != 3 || !parsePoint(w[1], w[2], c)) return fail("tap needs X Y from -10000 to 10000");
        c.kind = Command::Kind::Tap;
        return ok(c);
    }
    if (name == "touch") {
        static const char* const phases[] = {"down", "move", "up"};
        c.phase = -1;
        for (int i = 0; i < 3 && n == 4; ++i) {
            if (w[1] == phases[i]) c.phase = i;
        }
        if (n != 4 || c.phase < 0 || !parsePoint(w[2], w[3], c)) {
            return fail("touch needs down|move|up X Y from -10000 to 10000");
        }
        c.kind = Command::Kind::Touch;
        return ok(c);
    }
    if (name == "key") {
        const auto& keys = scriptKeyNames();
        c.key = -1;
        for (size_t i = 0; i < keys.size() && n == 2; ++i) {
            if (w[1] == keys[i]) c.key = int(i);
        }
        if (c.key < 0) {
            std::string all;
            for (const auto& k : keys) all += (all.empty() ? "" : "|") + k;
            return fail("key needs " + all);
        }
        c.kind = Command::Kind::Key;
        return ok(c);
    }
    if (name == "focus") {
        if (n != 2 || (w[1] != "lost" && w[1] != "gained")) return fail("focus needs lost|gained");
        c.kind = Command::Kind::Focus;
        c.on = w[1] == "gained";
        return ok(c);
    }
    if (name == "pad") {
        double v = 0;
        const bool good = (n == 2 && (w[1] == "attach" || w[1] == "detach")) ||
                          (n == 3 && (w[1] == "press" || w[1] == "release")) ||
                          (n == 4 && w[1] == "axis" && parseFloat(w[3], v) && v >= -1 && v <= 1);
        if (!good)
            return fail("pad needs attach|detach|press BUTTON|release BUTTON|axis NAME -1..1");
        c.kind = Command::Kind::Pad;
        c.args.assign(w.begin() + 1, w.end());
        return ok(c);
    }
    if (name == "set") {
        if (n != 4 || (w[2] != "int" && w[2] != "bool"))
            return fail("set needs KEY int|bool VALUE");
        c.kind = Command::Kind::Set;
        c.name = w[1];
        c.isBool = w[2] == "bool";
        if (c.isBool) {
            if (w[3] == "true" || w[3] == "1") {
                c.value = 1;
            } else if (w[3] == "false" || w[3] == "0") {
                c.value = 0;
            } else {
                return fail("a bool is true, false, 1 or 0");
            }
        } else if (!parseInt32(w[3], c.value)) {
            return fail("an int is a whole number from -2147483648 to 2147483647");
        }
        return ok(c);
    }
    if (name == "clock") {
        if (n != 2 || !parseInt64(w[1], c.epoch) || c.epoch < 0 || c.epoch > kMaxEpoch) {
            return fail("clock needs EPOCH (Unix seconds from 0 to 253402300799)");
        }
        c.kind = Command::Kind::Clock;
        return ok(c);
    }
    if (name == "scene") {
        c.kind = Command::Kind::Scene;
        c.args.assign(w.begin() + 1, w.end());
        if (std::string why = checkSceneWords(c.args); !why.empty()) return fail(why);
        return ok(c);
    }
    if (name == "shot") {
        if (n != 2 || !endsWith(w[1], ".png")) return fail("shot needs FILE.png");
        c.kind = Command::Kind::Shot;
        c.name = w[1];
        return ok(c);
    }
    if (name == "dump") {
        if (n != 2 || (w[1] != "-" && !endsWith(w[1], ".json"))) {
            return fail("dump needs FILE.json or -");
        }
        c.kind = Command::Kind::Dump;
        c.name = w[1];
        return ok(c);
    }
    if (name == "echo") {
        // Whatever follows, as written, after one space.
        c.kind = Command::Kind::Echo;
        const size_t start = line.find("echo") + 4;
        const size_t first = line.find_first_not_of(" \t", start);
        const size_t last = line.find_last_not_of(" \t");
        if (first != std::string::npos) c.name = line.substr(first, last - first + 1);
        return ok(c);
    }
    if (name == "quit") {
        if (n != 1) return fail("quit takes no arguments");
        c.kind = Command::Kind::Quit;
        return ok(c);
    }
    return fail("unknown command");
}

std::string checkSceneWords(const std::vector<std::string>& words) {
    if (words.empty()) return std::string("scene needs a name: ") + kSceneNames;
    const std::string& name = words[0];
    const size_t argCount = words.size() - 1;
    if (name == "level") {
        int32_t topic, level;
        if (argCount != 2 || !parseInt32(words[1], topic) || !parseInt32(words[2], level) ||
            topic < 1 || topic > 5 || level < 1 || level > 48) {
            return "level needs TOPIC 1-5 and LEVEL 1-48";
        }
        return {};
    }
    for (const char* known : {"loading", "menu", "help", "topics", "atlas", "bonus"}) {
        if (name == known) return argCount == 0 ? "" : "scene " + name + " takes no arguments";
    }
    return "unknown scene " + name + " (" + kSceneNames + ")";
}

engine::Ptr<engine::Scene> createSceneByName(const std::vector<std::string>& words,
                                             std::string& error) {
    error = checkSceneWords(words);
    if (!error.empty()) return nullptr;
    const std::string& name = words[0];
    if (name == "loading") return screens::createLoadingScene();
    // The loading screen prepares the catalogs; a jump past it does so here.
    screens::prepareCatalogs();
    if (name == "menu") return screens::createGameMenuScene();
    if (name == "help") return screens::createGameHelpScene();
    if (name == "topics") return screens::createSelectTopicScene();
    if (name == "atlas") return screens::createLevelSelectScene();
    if (name == "bonus") return screens::createBonusLevelLoadingScene();
    // A level: topic and level were checked above.
    int32_t topic = 1, level = 1;
    parseInt32(words[1], topic);
    parseInt32(words[2], level);
    screens::chooseLevel(topic, level);
    return screens::createEatSnakeScene();
}

ScriptDriver::ScriptDriver(std::istream& input, std::ostream& output, std::ostream& errors,
                           ScriptHost scriptHost)
    : in(input), out(output), err(errors), host(std::move(scriptHost)) {}

int ScriptDriver::run() {
    int lineNumber = 0;
    for (std::string line; !quit && std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ParsedLine parsed = parseLine(line);
        if (!parsed.error.empty()) {
            err << "serpent-legion: script line " << lineNumber << ": " << parsed.error << ": "
                << line << std::endl;
            return kExitBadLine;
        }
        if (!parsed.command) continue;
        int status = kExitOk;
        const bool goOn = execute(*parsed.command, lineNumber, status);
        out.flush();
        if (!goOn) return status;
        if (director()->isEnding()) break;
    }
    return kExitOk;
}

void ScriptDriver::runFrames(int frames) {
    for (int i = 0; i < frames && !director()->isEnding(); ++i) {
        // Pictures asked for in one frame arrive in the next, however fast the
        // loader thread is, so a script replays the same every time.
        director()->getTextureCache()->waitForQueue();
        director()->mainLoopStep();
        if (host.frameDone) host.frameDone();
    }
}

bool ScriptDriver::execute(const Command& c, int lineNumber, int& status) {
    engine::Director* d = director();
    const auto failed = [&](const std::string& what) {
        err << "serpent-legion: script line " << lineNumber << ": " << what << std::endl;
        status = kExitFailed;
        return false;
    };
    switch (c.kind) {
        case Command::Kind::Wait:
            runFrames(c.frames);
            return true;
        case Command::Kind::Tap:
            d->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, kTouchId, {c.x, c.y});
            d->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, kTouchId, {c.x, c.y});
            return true;
        case Command::Kind::Touch: {
            static const engine::TouchPhase phases[] = {
                engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended};
            d->getEventDispatcher()->dispatchTouch(phases[c.phase], kTouchId, {c.x, c.y});
            return true;
        }
        case Command::Kind::Key: {
            const engine::KeyCode key = kScriptKeys[c.key];
            // The window takes F11 itself, as it does from the keyboard.
            if (key == engine::KeyCode::F11 && host.toggleFullscreen) {
                host.toggleFullscreen();
                return true;
            }
            d->getEventDispatcher()->dispatchKey(key, true);
            d->getEventDispatcher()->dispatchKey(key, false);
            return true;
        }
        case Command::Kind::Focus:
            if (host.focus) host.focus(c.on);
            return true;
        case Command::Kind::Pad: {
            std::string error;
            if (!host.pad) return failed("pad: this run has no controller support");
            if (!host.pad(c.args, error)) return failed("pad: " + error);
            return true;
        }
        case Command::Kind::Set: {
            Store store = Store::current();
            if (c.isBool) {
                store.setBool(c.name, c.value != 0);
            } else {
                store.setInt(c.name, c.value);
            }
            return true;
        }
        case Command::Kind::Clock: {
            auto* clock = dynamic_cast<engine::VirtualClock*>(d->getClock());
            if (!clock) return failed("clock: this run has no virtual clock");
            clock->set(c.epoch);
            return true;
        }
        case Command::Kind::Scene: {
            std::string error;
            engine::Ptr<engine::Scene> scene = createSceneByName(c.args, error);
            if (!scene) return failed("scene: " + error);
            // Also right after the launch, whose first scene waits for the first
            // frame; with no scene at all this runs the new one.
            d->replaceScene(scene);
            // One frame puts the new screen on stage, so the next command sees it.
            runFrames(1);
            return true;
        }
        case Command::Kind::Shot: {
            std::string error;
            if (!host.shot) return failed("shot: this run cannot draw");
            if (!host.shot(c.name, error)) return failed("shot " + c.name + ": " + error);
            return true;
        }
        case Command::Kind::Dump: {
            // Whole microseconds, so 30 frames read 0.5 and not 0.49999999999999994.
            const double time = std::round(d->getTotalTime() * 1e6) / 1e6;
            const std::string json = dumpState(time, d->getRunningScene(), d->getSettings());
            if (c.name == "-") {
                out << json << '\n';
                return true;
            }
            std::string why;
            if (!writeWholeFile(c.name, json + '\n', why))
                return failed("dump " + c.name + ": " + why);
            return true;
        }
        case Command::Kind::Echo:
            out << c.name << '\n';
            return true;
        case Command::Kind::Quit:
            quit = true;
            return false;
    }
    return true;
}

}  // namespace game::app
