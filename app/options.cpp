// Parsing and checking the command line of serpent-legion.
#include "app/options.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/script_driver.h"

namespace game::app {

// Turns the command line into an Options value or an error text. parseOptions copies the arguments
// into an ArgReader and walks them with one shared cursor, looking up each word in kOptionReaders
// and calling the function found there. That function reads its option's values through the same
// cursor, moving it forward, and stores the result in Options. The first failure stops the walk
// and its text goes back to the caller. Rules that span several options wait until the walk is
// over, so the order of options on the command line does not matter to them.
const char* const kUsage =
    "usage: serpent-legion [OPTION]...\n"
    "  --window WxH     window size in pixels (default 450x800, the last size used)\n"
    "  --fullscreen     fill the screen (F11 or Alt+Enter toggles)\n"
    "  --headless       no window and no sound device; needs --script or --autoplay\n"
    "  --script FILE|-  play the commands of FILE, or of standard input as they come\n"
    "  --data-dir DIR   keep the settings store (settings.db) in DIR\n"
    "  --scene NAME     start on a screen: loading, menu, help, topics, atlas,\n"
    "                   level TOPIC LEVEL, bonus\n"
    "  --seed N         the game's random generator starts from N (0-4294967295), so\n"
    "                   the first screen's draws are known: the menu's weather\n"
    "                   after --scene menu, for a benchmark\n"
    "  --autoplay [SEED]\n"
    "                   the bot plays: headless with --scene level T L one level, printing\n"
    "                   a JSON line with the result; headless otherwise it plays from the\n"
    "                   launch for --hours game hours; in a window until a key or click\n"
    "  --skills L1,L2,L3,L4\n"
    "                   store these skill levels (0-20) for every topic first\n"
    "  --hours H        game hours of a headless run from the launch (default 1)\n"
    "  --roam           that run wanders through random screens and levels instead\n"
    "  --record FILE    write this run's recording to FILE (a window keeps its last\n"
    "                   10 in the data folder's replays/ anyway)\n"
    "  --replay FILE    play a recording back, in a window or --headless, checking it\n"
    "  --speed K        a window's replay at K times the speed (default 1)\n"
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
    // from_chars would accept a leading minus, so the first character must be a digit. The cast
    // matters because isdigit is undefined for a negative char.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    // Too many digits is a size too large, said as such by checkWindowSize.
    auto [afterWidth, e1] = std::from_chars(begin, end, width);
    // On overflow from_chars leaves width at 0 but still moves past all the digits. Without
    // INT_MAX here, 99999999999x800 would be reported as too small instead of too large.
    if (e1 == std::errc::result_out_of_range) width = INT_MAX;
    // The end test has to come before the dereference: "450" alone stops at end, where there is no
    // character to compare with 'x'.
    if ((e1 != std::errc() && e1 != std::errc::result_out_of_range) || afterWidth == end ||
        *afterWidth != 'x')
        return false;
    // For "450x" this reads an empty range, which from_chars reports as invalid, so a missing
    // height fails below.
    auto [afterHeight, e2] = std::from_chars(afterWidth + 1, end, height);
    if (e2 == std::errc::result_out_of_range) height = INT_MAX;
    if ((e2 != std::errc() && e2 != std::errc::result_out_of_range) || afterHeight != end)
        return false;
    // The outputs are written only after both halves parse, so malformed text leaves the caller's
    // size as it was.
    w = width;
    h = height;
    return true;
}

}  // namespace

// The limits are inclusive: 240x320 passes, while 200x400 is refused because one side below its
// minimum is enough.
std::string checkWindowSize(int w, int h, int displayW, int displayH) {
    if (w < kMinWindowWidth || h < kMinWindowHeight) {
        return "--window " + std::to_string(w) + "x" + std::to_string(h) +
               " is too small: the smallest window is " + std::to_string(kMinWindowWidth) + "x" +
               std::to_string(kMinWindowHeight);
    }
    // An unknown display side falls back to 16384, the largest surface side. With a display of
    // 1920x1080, a 1000x1200 window is refused for its height alone.
    int maxW = displayW > 0 ? displayW : kMaxSurfaceSide;
    int maxH = displayH > 0 ? displayH : kMaxSurfaceSide;
    if (w > maxW || h > maxH) {
        return "--window " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the " +
               (displayW > 0 ? "display" : "largest surface") + " (" + std::to_string(maxW) + "x" +
               std::to_string(maxH) + ")";
    }
    return {};
}

namespace {

// The words of the command line, read in turn; `error` names what is wrong.
struct ArgReader {
    std::vector<std::string> words;
    size_t at = 0;  // the option being read
    std::string error;

    // Valid only while at is below words.size(), which the loop in parseOptions ensures before it
    // calls a reader.
    const std::string& option() const { return words[at]; }
    // The word after the option, taken as its value.
    bool value(std::string& into) {
        if (at + 1 >= words.size()) {
            error = option() + " needs a value";
            return false;
        }
        // The cursor is left on the value, so the loop's own ++at lands on the next option: in
        // "--speed 4 --verbose" it goes from 0 to 1 here, then to 2. The value may start with a
        // dash, which "--script -" relies on.
        into = words[++at];
        return true;
    }
    // The next word when it is there and is not an option itself.
    bool hasPlainNext() const {
        // The empty test guards the look at the first character. In "--autoplay --headless" the
        // answer is false and --headless stays to be read as an option.
        return at + 1 < words.size() && !words[at + 1].empty() && words[at + 1][0] != '-';
    }
    // Always returns false, so a reader can record its message and give up in one return
    // statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

bool readWindow(ArgReader& in, Options& o) {
    std::string size;
    if (!in.value(size)) return false;
    if (!parseSize(size, o.width, o.height))
        return in.fail("--window needs WIDTHxHEIGHT, e.g. 450x800, not \"" + size + "\"");
    // Zeros stand for an unknown display, so only the minimum and the 16384 limit apply here.
    if (std::string why = checkWindowSize(o.width, o.height, 0, 0); !why.empty())
        return in.fail(why);
    // Lets a typed 450x800 be told apart from the same default size.
    o.sizeGiven = true;
    return true;
}

bool readDataDir(ArgReader& in, Options& o) {
    if (!in.value(o.dataDir)) return false;
    if (o.dataDir.empty()) return in.fail("--data-dir needs a folder name");
    return true;
}

// A screen's name, and for "level" the topic and level that follow it.
bool readScene(ArgReader& in, Options& o) {
    std::string name;
    if (!in.value(name)) return false;
    o.scene = {name};
    const size_t argCount = name == "level" ? 2 : 0;
    // Stops early when the words run out, so "--scene level 3" at the end of the line hands
    // checkSceneWords just two words to judge.
    for (size_t k = 0; k < argCount && in.at + 1 < in.words.size(); ++k)
        o.scene.push_back(in.words[++in.at]);
    if (std::string why = checkSceneWords(o.scene); !why.empty()) return in.fail("--scene: " + why);
    return true;
}

// The seed is optional: a following word that is not an option is taken as it.
bool readAutoplay(ArgReader& in, Options& o) {
    o.autoplay.on = true;
    if (!in.hasPlainNext()) return true;
    const std::string& text = in.words[++in.at];
    int64_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // The end test refuses trailing characters such as "12abc", where from_chars itself succeeds
    // after reading 12.
    if (ec != std::errc() || end != text.data() + text.size() || seed < 0 ||
        seed > kMaxAutoplaySeed)
        return in.fail("--autoplay takes a whole-number SEED from 0 to " +
                       std::to_string(kMaxAutoplaySeed));
    o.autoplay.seed = seed;
    return true;
}

bool readSeed(ArgReader& in, Options& o) {
    std::string text;
    if (!in.value(text)) return false;
    // Parsing into 64 bits keeps 4294967296 and -1 as they were typed, so the range test below can
    // refuse them; the first would otherwise seed like 0.
    int64_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // srand48 takes the seed's low 32 bits: a larger one would alias a smaller.
    if (ec != std::errc() || end != text.data() + text.size() || seed < 0 || seed > UINT32_MAX)
        return in.fail("--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"");
    o.seed = seed;
    return true;
}

bool readSkills(ArgReader& in, Options& o) {
    std::string text;
    std::array<int, 4> skills{};
    if (!in.value(text)) return false;
    if (!parseSkills(text, skills))
        return in.fail("--skills needs four levels 0-20, e.g. 10,10,10,10");
    // Assigned only after parseSkills succeeds, so a bad list never reaches the options.
    o.autoplay.skills = skills;
    return true;
}

bool readHours(ArgReader& in, Options& o) {
    std::string text;
    if (!in.value(text)) return false;
    char* end = nullptr;
    o.autoplay.hours = std::strtod(text.c_str(), &end);
    // strtod also accepts "nan" and "inf". The negated comparisons catch NaN, for which every
    // ordering test is false, and the upper bound catches infinity. When nothing could be
    // converted, end equals the start of the text.
    if (end == text.c_str() || *end != '\0' || !(o.autoplay.hours > 0) || !(o.autoplay.hours < 1e6))
        return in.fail("--hours needs a positive number");
    return true;
}

bool readSpeed(ArgReader& in, Options& o) {
    std::string text;
    if (!in.value(text)) return false;
    char* end = nullptr;
    o.speed = std::strtod(text.c_str(), &end);
    // Same negated form as in readHours, so NaN is refused; 1000 itself is allowed.
    if (end == text.c_str() || *end != '\0' || !(o.speed > 0) || !(o.speed <= 1000))
        return in.fail("--speed needs a number above 0, at most 1000");
    o.speedGiven = true;
    return true;
}

bool readFileName(ArgReader& in, std::string& into) {
    if (!in.value(into)) return false;
    if (into.empty()) return in.fail(in.option() + " needs a file name");
    return true;
}

struct OptionReader {
    // The exact word to match; "--seed=5" matches no entry, since a value has to be a separate
    // word.
    const char* name;
    bool (*read)(ArgReader&, Options&);
};

// The lambdas capture nothing, so they convert to the plain function pointer. In the flag entries
// the assignment yields true, which sets the flag and reports success at once.
const OptionReader kOptionReaders[] = {
    {"--window", readWindow},
    {"--fullscreen", [](ArgReader&, Options& o) { return o.fullscreen = true; }},
    {"--headless", [](ArgReader&, Options& o) { return o.headless = true; }},
    {"--verbose", [](ArgReader&, Options& o) { return o.verbose = true; }},
    {"--script", [](ArgReader& in, Options& o) { return in.value(o.script); }},
    {"--data-dir", readDataDir},
    {"--scene", readScene},
    {"--seed", readSeed},
    {"--autoplay", readAutoplay},
    {"--skills", readSkills},
    {"--roam", [](ArgReader&, Options& o) { return o.autoplay.roam = true; }},
    {"--hours", readHours},
    {"--record", [](ArgReader& in, Options& o) { return readFileName(in, o.record); }},
    {"--replay", [](ArgReader& in, Options& o) { return readFileName(in, o.replay); }},
    {"--speed", readSpeed},
    {"--help", [](ArgReader&, Options& o) { return o.help = true; }},
    {"-h", [](ArgReader&, Options& o) { return o.help = true; }},
    {"--version", [](ArgReader&, Options& o) { return o.version = true; }},
};

// The options that only make sense together, checked once all are read.
std::string checkCombination(const Options& o) {
    if (o.autoplay.on && !o.script.empty()) return "--autoplay and --script do not go together";
    // The seed is tested for presence, not value, so --seed 0 conflicts with --replay too.
    if (!o.replay.empty() && (!o.script.empty() || o.autoplay.on || !o.scene.empty() ||
                              o.autoplay.skills || !o.record.empty() || o.seed))
        return "--replay plays the recording alone: no --script, --autoplay, --scene, --skills, "
               "--seed or --record";
    if (o.speedGiven && o.replay.empty()) return "--speed goes with --replay";
    // A headless run needs something to drive it: "--headless --scene menu" is refused,
    // "--headless --autoplay" passes.
    if (o.headless && o.script.empty() && !o.autoplay.on && o.replay.empty())
        return "--headless needs --script FILE, --script -, --autoplay or --replay FILE";
    return {};
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    ArgReader in;
    // Skips the program name in argv[0], so argc must be at least 1.
    in.words.assign(argv + 1, argv + argc);
    for (; in.at < in.words.size(); ++in.at) {
        const OptionReader* reader = nullptr;
        for (const OptionReader& r : kOptionReaders)
            if (in.option() == r.name) reader = &r;
        if (!reader) in.error = "unknown option " + in.option();
        // A null reader short-circuits before the call. On failure, options read earlier stay
        // stored in o, so the caller should not use it after a false return.
        if (!reader || !reader->read(in, o)) {
            error = in.error;
            return false;
        }
    }
    // An empty text means the combination is fine, and it also clears whatever the caller's error
    // held before.
    error = checkCombination(o);
    return error.empty();
}

}  // namespace game::app
