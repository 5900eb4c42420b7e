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

// Turns the seconds of `wait` into director steps: `wait 0.5` runs 30 frames. The count is of
// steps, so a wait does not depend on how fast they run.
constexpr double kFramesPerSecond = 60;
// A day of frames; longer waits are surely a typo and would hang the run.
constexpr double kMaxWaitSeconds = 86400;
// Scripted touches share this one id, so a down, its moves and its up belong to the same finger. A
// script cannot play two fingers at once.
constexpr int kTouchId = 0;
// Touches this far outside the design space are a typo, not a gesture.
constexpr double kMaxCoordinate = 10000;
// The last second of the year 9999: the virtual clock counts microseconds in 64 bits.
constexpr int64_t kMaxEpoch = 253402300799;

// Any run of blanks or tabs separates words and there is no quoting, so a path or key with a space
// in it cannot be written in a script. A blank line gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string w; stream >> w;) words.push_back(w);
    return words;
}

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "12x" fails on the end test. An empty word, a leading "+" and a value out of range fail too.
bool parseInt64(const std::string& s, int64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseInt32(const std::string& s, int32_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Infinity and NaN are refused here because the callers test ranges with < and >, and a NaN would
// pass both comparisons.
bool parseFloat(const std::string& s, double& v) {
    return engine::parseDecimal(s, v) && std::isfinite(v);
}

// Ignores the case of `s` alone, so `suffix` must be given in lower case: "A.PNG" ends with
// ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        // The cast matters for bytes above 127: tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) !=
            suffix[i]) {
            return false;
        }
    }
    return true;
}

// Sets `c.x` and `c.y` once both numbers are good, so a failed parse leaves the command's point
// alone. The limits themselves are allowed: 10000 passes, 10000.5 does not.
bool parsePoint(const std::string& xs, const std::string& ys, Command& c) {
    double x, y;
    if (!parseFloat(xs, x) || !parseFloat(ys, y)) return false;
    if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
    c.x = float(x);
    c.y = float(y);
    return true;
}

// With `ok` below this keeps the rule the parsers follow: a result has either a command or an
// error text. `parseLine` alone returns neither, for a blank line.
ParsedLine fail(std::string why) {
    return ParsedLine{std::nullopt, std::move(why)};
}
ParsedLine ok(Command c) {
    return ParsedLine{std::move(c), {}};
}

// errno's text, or a plain fallback when the call left none.
std::string errnoText(const char* fallback) {
    // Callers set errno to 0 before the call they report on; otherwise an older error's text would
    // be shown here.
    return errno != 0 ? std::strerror(errno) : fallback;
}

engine::Director* director() {
    return engine::Director::getInstance();
}

constexpr const char* kSceneNames = "loading, menu, help, topics, atlas, level T L, bonus";

// The engine key of a scriptKeyNames() entry: every key the engine names but Other.
engine::KeyCode scriptKey(int index) {
    // Goes through the name rather than computing the code from the index, so `keyName` and
    // `keyFromName` must be inverse to each other for the listed keys.
    return engine::keyFromName(scriptKeyNames()[size_t(index)]);
}

}  // namespace

// Built once, on the first call, and kept for the whole run, so the returned reference stays valid
// and the indexes in `Command::key` keep their meaning.
const std::vector<std::string>& scriptKeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Starts at 1 and stops before `Other`, so index 0 names the key with code 1. This counts
        // on the enum running without gaps and on `Other` coming after the named keys.
        for (int k = 1; k < int(engine::KeyCode::Other); ++k)
            out.push_back(engine::keyName(engine::KeyCode(k)));
        return out;
    }();
    return names;
}

// Opening with "wb" empties a file that is already there, so the old contents are gone even when
// the write then fails. `why` is set just on failure.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = "cannot write the file: " + errnoText("cannot open it");
        return false;
    }
    // The flush pushes buffered bytes out while the error can still be seen; fwrite alone may
    // succeed with the data still in memory. Empty `bytes` count as written and give an empty
    // file.
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Taken before fclose, which may change errno and hide the real reason.
    const std::string writeError = written ? "" : errnoText("short write");
    // Closed even after a failed write, so the handle is released on both paths. The result counts
    // too, since a system may report a lost write no earlier than the close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // The first failure is the one told: the saved write error if the write failed, otherwise
        // the error of the close.
        why = "cannot write the file: " + (written ? errnoText("cannot close it") : writeError);
        return false;
    }
    return true;
}

// Guesses after the fact by testing the causes from the most specific to the least: missing
// folder, path that is itself a folder, folder without write permission, and last a general text.
// It never returns an empty string.
std::string whyCannotWrite(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Empty for a bare name such as "a.png". The folder test is then skipped and the permission
    // test below looks at "." instead.
    const fs::path parent = fs::path(path).parent_path();
    // The overload with an error code answers false where the other would throw, so a path that
    // cannot be examined still ends in a message.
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

namespace {

// A command's words (the first is its name) and the line they came from.
using Words = std::vector<std::string>;

ParsedLine parseWait(const Words& w, const std::string&) {
    double seconds;
    // The word count is tested first, so `w[1]` is read only when it exists. The parsers below
    // keep the same order.
    if (w.size() != 2 || !parseFloat(w[1], seconds) || seconds < 0 || seconds > kMaxWaitSeconds)
        return fail("wait needs seconds from 0 to 86400");
    Command c;
    c.kind = Command::Kind::Wait;
    // Rounds to the nearest frame: 0.01 s is 0.6 and becomes 1 frame, 0.005 s is 0.3 and becomes
    // none. The longest wait is 86400 × 60 = 5184000 frames, well within an int.
    c.frames = int(std::lround(seconds * kFramesPerSecond));
    return ok(c);
}

ParsedLine parseTap(const Words& w, const std::string&) {
    Command c;
    if (w.size() != 3 || !parsePoint(w[1], w[2], c))
        return fail("tap needs X Y from -10000 to 10000");
    c.kind = Command::Kind::Tap;
    return ok(c);
}

ParsedLine parseTouch(const Words& w, const std::string&) {
    static const char* const phases[] = {"down", "move", "up"};
    Command c;
    // -1 marks a phase word not found. It has to be set here because the default, 0, already means
    // "down".
    c.phase = -1;
    // The count is part of the loop condition so that `w[1]` is not read on a short line; the
    // phase then stays -1 and the test below fails.
    for (int i = 0; i < 3 && w.size() == 4; ++i) {
        if (w[1] == phases[i]) c.phase = i;
    }
    if (w.size() != 4 || c.phase < 0 || !parsePoint(w[2], w[3], c))
        return fail("touch needs down|move|up X Y from -10000 to 10000");
    c.kind = Command::Kind::Touch;
    return ok(c);
}

ParsedLine parseKey(const Words& w, const std::string&) {
    const auto& keys = scriptKeyNames();
    Command c;
    c.key = -1;
    // Names are compared exactly, case included. With a wrong word count the loop does not run,
    // and the error lists every accepted name.
    for (size_t i = 0; i < keys.size() && w.size() == 2; ++i) {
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

ParsedLine parseFocus(const Words& w, const std::string&) {
    if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained"))
        return fail("focus needs lost|gained");
    Command c;
    c.kind = Command::Kind::Focus;
    c.on = w[1] == "gained";
    return ok(c);
}

ParsedLine parsePad(const Words& w, const std::string&) {
    const size_t n = w.size();
    double v = 0;
    // Checks the shape of the command but not the button or axis name, which the host judges when
    // the command runs. So `pad press` is a malformed line (status 2), while a button the host
    // refuses is a failed command (status 1).
    const bool good = (n == 2 && (w[1] == "attach" || w[1] == "detach")) ||
                      (n == 3 && (w[1] == "press" || w[1] == "release")) ||
                      (n == 4 && w[1] == "axis" && parseFloat(w[3], v) && v >= -1 && v <= 1);
    if (!good) return fail("pad needs attach|detach|press BUTTON|release BUTTON|axis NAME -1..1");
    Command c;
    c.kind = Command::Kind::Pad;
    // Keeps the words without "pad", as `ScriptHost::pad` takes them. The axis value goes on as
    // text; `v` served the range check.
    c.args.assign(w.begin() + 1, w.end());
    return ok(c);
}

// The key is taken as it stands, so a misspelt one is not caught here. The type word decides both
// how VALUE is read and which setter `setStoreValue` calls.
ParsedLine parseSet(const Words& w, const std::string&) {
    if (w.size() != 4 || (w[2] != "int" && w[2] != "bool"))
        return fail("set needs KEY int|bool VALUE");
    Command c;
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

ParsedLine parseClock(const Words& w, const std::string&) {
    Command c;
    // The upper limit in microseconds is about 2.5e17, far below the 9.2e18 a signed 64-bit count
    // can hold.
    if (w.size() != 2 || !parseInt64(w[1], c.epoch) || c.epoch < 0 || c.epoch > kMaxEpoch)
        return fail("clock needs EPOCH (Unix seconds from 0 to 253402300799)");
    c.kind = Command::Kind::Clock;
    return ok(c);
}

ParsedLine parseScene(const Words& w, const std::string&) {
    Command c;
    c.kind = Command::Kind::Scene;
    c.args.assign(w.begin() + 1, w.end());
    // Checked while parsing so that a wrong name or level stops the run as a malformed line,
    // before any scene is built or level chosen.
    if (std::string why = checkSceneWords(c.args); !why.empty()) return fail(why);
    return ok(c);
}

ParsedLine parseShot(const Words& w, const std::string&) {
    if (w.size() != 2 || !endsWith(w[1], ".png")) return fail("shot needs FILE.png");
    Command c;
    c.kind = Command::Kind::Shot;
    c.name = w[1];
    return ok(c);
}

ParsedLine parseDump(const Words& w, const std::string&) {
    if (w.size() != 2 || (w[1] != "-" && !endsWith(w[1], ".json")))
        return fail("dump needs FILE.json or -");
    Command c;
    c.kind = Command::Kind::Dump;
    c.name = w[1];
    return ok(c);
}

// Whatever follows, as written, after one space.
ParsedLine parseEcho(const Words&, const std::string& line) {
    Command c;
    c.kind = Command::Kind::Echo;
    // The first word is known to be "echo", so the first match is the command itself even if the
    // text repeats the word.
    const size_t start = line.find("echo") + 4;
    const size_t first = line.find_first_not_of(" \t", start);
    const size_t last = line.find_last_not_of(" \t");
    // Cut from the line, not joined from words, so inner spacing survives: "echo  a  b " gives "a
    // b". With no text `first` is npos, the name stays empty and an empty line is printed.
    if (first != std::string::npos) c.name = line.substr(first, last - first + 1);
    return ok(c);
}

ParsedLine parseQuit(const Words& w, const std::string&) {
    if (w.size() != 1) return fail("quit takes no arguments");
    Command c;
    c.kind = Command::Kind::Quit;
    return ok(c);
}

// One signature for all parsers lets the table hold plain function pointers. `words` is never
// empty when a parser is called, and `line` has its comment already removed.
struct CommandParser {
    const char* name;
    ParsedLine (*parse)(const Words& words, const std::string& line);
};

// A new command needs an entry here, a value in `Command::Kind` and a case in
// `ScriptDriver::perform`.
const CommandParser kCommandParsers[] = {
    {"wait", parseWait},   {"tap", parseTap},   {"touch", parseTouch}, {"key", parseKey},
    {"focus", parseFocus}, {"pad", parsePad},   {"set", parseSet},     {"clock", parseClock},
    {"scene", parseScene}, {"shot", parseShot}, {"dump", parseDump},   {"echo", parseEcho},
    {"quit", parseQuit},
};

}  // namespace

ParsedLine parseLine(const std::string& rawLine) {
    // A '#' starts a comment wherever it stands, even inside an echo text or a path. Without one,
    // find gives npos and substr keeps the whole line.
    const std::string line = rawLine.substr(0, rawLine.find('#'));
    const Words w = splitWords(line);
    // Neither command nor error: `run` skips such a line but still counts it.
    if (w.empty()) return {};
    for (const CommandParser& p : kCommandParsers)
        if (w[0] == p.name) return p.parse(w, line);
    return fail("unknown command");
}

std::string checkSceneWords(const std::vector<std::string>& words) {
    if (words.empty()) return std::string("scene needs a name: ") + kSceneNames;
    const std::string& name = words[0];
    const size_t argCount = words.size() - 1;
    if (name == "level") {
        int32_t topic, level;
        // The count comes first so that `words[1]` and `words[2]` exist. Both numbers must parse
        // before their ranges are compared, as a failed parse leaves them unset.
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
    // Repeated although `parseScene` has checked the same words, because this function can be
    // called without the parser. The code below relies on it for the two level arguments and for
    // the name being a known one.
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
    // Comes before the scene is created: the factory takes no arguments, so the choice has to be
    // in place by then.
    screens::chooseLevel(topic, level);
    return screens::createEatSnakeScene();
}

ScriptDriver::ScriptDriver(std::istream& input, std::ostream& output, std::ostream& errors,
                           ScriptHost scriptHost)
    : in(input), out(output), err(errors), host(std::move(scriptHost)) {}

// Reads up to the next newline: false at the end of the input. A line longer
// than kMaxScriptLine stops the read there with `tooLong`, so an endless line
// (--script /dev/zero) costs no more than the limit.
bool readScriptLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // Reads the buffer byte by byte, so it takes nothing beyond the newline and can answer each
    // command of a pipe as it arrives.
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading through the buffer does not touch the stream's state, so the end is marked
            // by hand. A last line without a newline is still returned; the next call then gives
            // false.
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        // Tested before the byte is added: a line of exactly 65536 bytes passes, and the next byte
        // that is not a newline sets `tooLong`.
        if (line.size() == kMaxScriptLine) {
            tooLong = true;
            return true;
        }
        line.push_back(char(c));
    }
}

namespace {

// An acknowledgement after a set means "stored": a write the disk refused (it
// is kept and retried) stops the run before one is given.
std::string notStoredReason(const std::string& key) {
    const engine::Settings* settings = director()->getSettings();
    const std::string why = settings ? settings->report().failing : std::string();
    // An empty `why` goes back as it is, which `execute` takes as success. A run without settings
    // ends here the same way.
    return why.empty() ? why : "set " + key + ": not stored: " + why;
}

}  // namespace

int ScriptDriver::run() {
    int lineNumber = 0;
    bool tooLong = false;
    // A `quit` command leaves through the return further down; the flag makes a later call of
    // `run` end at once without reading.
    for (std::string line; !quit && readScriptLine(in, line, tooLong);) {
        // Blank and comment lines count too, so the number in a message is the one an editor
        // shows.
        ++lineNumber;
        if (tooLong) {
            err << "serpent-legion: script line " << lineNumber << ": longer than "
                << kMaxScriptLine << " bytes" << std::endl;
            return kExitBadLine;
        }
        // Lets files with CRLF line ends work, and keeps the stray byte out of the error message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ParsedLine parsed = parseLine(line);
        if (!parsed.error.empty()) {
            err << "serpent-legion: script line " << lineNumber << ": " << parsed.error << ": "
                << line << std::endl;
            return kExitBadLine;
        }
        if (!parsed.command) continue;
        // Stays `kExitOk` unless `execute` changes it, which is how `quit` ends with 0.
        int status = kExitOk;
        const bool goOn = execute(*parsed.command, lineNumber, status);
        // Flushed before the result is looked at, so a program reading the pipe gets the output
        // even when the run stops here.
        out.flush();
        if (!goOn) return status;
        if (director()->isEnding()) break;
    }
    return kExitOk;
}

void ScriptDriver::runFrames(int frames) {
    // Ends early when the game does: a long wait stops at the frame that ended it, and `run` then
    // leaves with 0.
    for (int i = 0; i < frames && !director()->isEnding(); ++i) {
        // The pictures asked for before a frame takes its completions arrive in
        // that frame, however fast the loaders are, so a script plays the same
        // whenever its lines come.
        director()->getTextureCache()->setAbsorbTarget(engine::TextureCache::kEveryQueued);
        director()->mainLoopStep();
        if (host.frameDone) host.frameDone();
    }
}

bool ScriptDriver::execute(const Command& c, int lineNumber, int& status) {
    // Handled here because `perform` can just report success or an error text, and quit is a stop
    // without an error.
    if (c.kind == Command::Kind::Quit) {
        quit = true;
        return false;
    }
    const std::string error = perform(c);
    if (error.empty()) return true;
    err << "serpent-legion: script line " << lineNumber << ": " << error << std::endl;
    status = kExitFailed;
    return false;
}

std::string ScriptDriver::perform(const Command& c) {
    engine::EventDispatcher* events = director()->getEventDispatcher();
    switch (c.kind) {
        case Command::Kind::Wait:
            runFrames(c.frames);
            return {};
        case Command::Kind::Tap:
            // Both halves are sent with no frame between or after them, so whatever the game does
            // frame by frame in answer needs a `wait` or another command that runs frames.
            events->dispatchTouch(engine::TouchPhase::Began, kTouchId, {c.x, c.y});
            events->dispatchTouch(engine::TouchPhase::Ended, kTouchId, {c.x, c.y});
            return {};
        case Command::Kind::Touch: {
            // The order must match the words in `parseTouch`, whose index is used here unchecked.
            static const engine::TouchPhase phases[] = {
                engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended};
            events->dispatchTouch(phases[c.phase], kTouchId, {c.x, c.y});
            return {};
        }
        case Command::Kind::Key:
            pressKey(scriptKey(c.key));
            return {};
        case Command::Kind::Focus:
            // Without a hook, focus does nothing and still succeeds, unlike `pad` and `shot`,
            // which fail when the host lacks them.
            if (host.focus) host.focus(c.on);
            return {};
        case Command::Kind::Pad:
            return usePad(c.args);
        case Command::Kind::Set:
            if (host.external) host.external(c);
            setStoreValue(c);
            // Asked after the value is set, so a write the store reports as failing ends the run
            // with status 1.
            return notStoredReason(c.name);
        case Command::Kind::Clock:
            if (host.external) host.external(c);
            return setClock(c.epoch);
        case Command::Kind::Scene:
            if (host.external) host.external(c);
            return showScene(c.args);
        case Command::Kind::Shot:
            return takeShot(c.name);
        case Command::Kind::Dump:
            return writeDump(c.name);
        case Command::Kind::Echo:
            out << c.name << '\n';
            return {};
        case Command::Kind::Quit:
            break;
    }
    return {};
}

void ScriptDriver::pressKey(engine::KeyCode key) {
    // The window takes F11 itself, as it does from the keyboard.
    if (key == engine::KeyCode::F11 && host.toggleFullscreen) {
        host.toggleFullscreen();
        return;
    }
    director()->getEventDispatcher()->dispatchKey(key, true);
    director()->getEventDispatcher()->dispatchKey(key, false);
}

std::string ScriptDriver::usePad(const std::vector<std::string>& words) {
    std::string error;
    if (!host.pad) return "pad: this run has no controller support";
    if (!host.pad(words, error)) return "pad: " + error;
    return {};
}

void ScriptDriver::setStoreValue(const Command& c) {
    Store store = Store::of(*director());
    if (c.isBool) {
        store.setBool(c.name, c.value != 0);
    } else {
        store.setInt(c.name, c.value);
    }
}

std::string ScriptDriver::setClock(int64_t epoch) {
    // The cast gives null for a real clock and for no clock at all, so both end in the same
    // message and a failed command.
    auto* clock = dynamic_cast<engine::VirtualClock*>(director()->getClock());
    if (!clock) return "clock: this run has no virtual clock";
    clock->set(epoch);
    return {};
}

std::string ScriptDriver::showScene(const std::vector<std::string>& words) {
    std::string error;
    engine::Ptr<engine::Scene> scene = createSceneByName(words, error);
    if (!scene) return "scene: " + error;
    // Also right after the launch, whose first scene waits for the first
    // frame; with no scene at all this runs the new one.
    director()->replaceScene(scene);
    // One frame puts the new screen on stage, so the next command sees it.
    runFrames(1);
    return {};
}

std::string ScriptDriver::takeShot(const std::string& path) {
    std::string error;
    if (!host.shot) return "shot: this run cannot draw";
    if (!host.shot(path, error)) return "shot " + path + ": " + error;
    return {};
}

std::string ScriptDriver::writeDump(const std::string& path) {
    engine::Director* d = director();
    // Whole microseconds, so 30 frames read 0.5 and not 0.49999999999999994.
    const double time = std::round(d->getTotalTime() * 1e6) / 1e6;
    const std::string json = dumpState(time, d->getRunningScene(), d->getSettings());
    if (path == "-") {
        out << json << '\n';
        return {};
    }
    std::string why;
    // The newline makes the file's contents equal to what `dump -` prints.
    if (!writeWholeFile(path, json + '\n', why)) return "dump " + path + ": " + why;
    return {};
}

}  // namespace game::app
