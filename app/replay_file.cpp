// The recording's text format, written and read back with bounds on everything.
#include "app/replay_file.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/platform/number_text.h"

namespace game::app {

namespace {

// Turns a Recording into lines of text and back. replayHeader writes everything through "begin",
// and replayLine and texturesLine then give one line for each later happening. On the way in,
// readRecordingFile loads the bytes under a size cap and parseRecording cuts them into lines,
// checks the first one, and passes the words of the others to a single LineReader: header() until
// "begin", event() after it. The writing and reading halves share the escaping rules and the phase
// letters, so a change to one half needs the same change in the other. The caller's Recording is
// filled as lines are read, so after a failure it holds whatever came before the bad line.
constexpr int64_t kMaxMicros = 253402300799LL * 1000000;  // 9999-12-31
// In seconds: 64800 either side of UTC.
constexpr int64_t kMaxOffset = 18 * 3600;
// Half the range of uint32_t, so adding one to an accepted frame number cannot wrap to 0.
constexpr uint32_t kMaxFrame = 1u << 31;
constexpr float kMaxCoordinate = 100000;
constexpr int kMaxSide = 16384;
// Counts all the words of a line, the leading ones too: a header "scene" line has room for 15
// words of its own, a "scene" or "go" event for 14 after its frame and code.
constexpr size_t kMaxWords = 16;

// A letter's index here is the numeric value of its engine::TouchPhase: replayLine indexes by the
// enum and event() casts the found index back, so "m" is index 1 and becomes TouchPhase(1).
// Reordering the letters or the enum changes what existing recordings mean.
constexpr const char* kPhases = "dmuc";  // began, moved, ended, cancelled

// Names and values are single words in a line: space, '=', '%' and control
// characters are written as %XX.
std::string escape(const std::string& text) {
    std::string out;
    // Unsigned, so bytes of 0x80 and up (UTF-8 text) compare as large and pass through unchanged.
    // As signed chars they could be negative, fall under the first test and index hex[] below 0.
    for (unsigned char c : text) {
        if (c <= ' ' || c == '=' || c == '%' || c == 0x7F) {
            static const char* const hex = "0123456789ABCDEF";
            out += '%';
            // High digit first: a space, 0x20, gives digits 2 and 0 and becomes "%20"; '=' is 0x3D
            // and becomes "%3D".
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            // What escape() writes as %XX never stands bare, so a word read back
            // writes again no longer than it came.
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // A space needs no test: splitWords cuts at spaces, so the words that reach this
            // function hold none.
            if (c < ' ' || c == '=' || c == 0x7F) return false;
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4" the size is 2 and 0 + 2 >= 2 refuses it,
        // while "%41" has size 3 and goes on.
        if (i + 2 >= text.size()) return false;
        int v = 0;
        auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
        // from_chars stops at the first character that is no hex digit, so "%4G" ends one short of
        // the expected place and is refused. Lower-case digits are accepted, though escape()
        // writes upper case.
        if (ec != std::errc() || p != text.data() + i + 3) return false;
        out += char(v);
        // Skips the two digits; the loop's own ++i steps past the '%'.
        i += 2;
    }
    return true;
}

// Takes the words from index `from` on, past the keyword of a header line (1) or the frame and
// code of an event (2). On a bad word `out` keeps the ones before it, so callers must go by the
// result.
bool unescapeWords(const std::vector<std::string>& w, size_t from, std::vector<std::string>& out) {
    out.clear();
    for (size_t i = from; i < w.size(); ++i) {
        std::string word;
        if (!unescape(w[i], word)) return false;
        out.push_back(std::move(word));
    }
    return true;
}

// The shortest text of the float, or of its exact double where that shortest
// text would not come back to the same float through a double.
std::string floatText(float v) {
    std::string text = engine::shortestText(v);
    double back = 0;
    // Follows the same path as the reader, text to double to float. That rounds twice and can land
    // on a neighbouring float, which would shift a replayed touch. The fallback prints double(v),
    // which holds the float exactly, so narrowing it again gives v.
    if (!engine::parseDecimal(text, back) || float(back) != v)
        text = engine::shortestText(double(v));
    return text;
}

// Runs of spaces count as one separator and none of the words is empty: "  a  b " gives "a" and
// "b". Only the space separates; a tab stays inside its word, where unescape() refuses it.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // Trailing spaces leave i equal to start at the end of the line, and this test keeps them
        // from adding an empty word. event() relies on that when it looks at the first character
        // of a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Preferred over the template below when the target and both bounds are floats, so coordinates go
// through the engine's decimal parser.
bool readNumber(const std::string& text, float& out, float low, float high) {
    double v = 0;
    // The comparisons are written negated so that a NaN, for which both are false, is refused.
    // `out` is left alone on failure.
    if (!engine::parseDecimal(text, v) || !(v >= low) || !(v <= high)) return false;
    out = float(v);
    return true;
}

template <class T>
bool readNumber(const std::string& text, T& out, T low, T high) {
    // The type comes from the target, or is named by the caller where the bounds have another
    // type, as with UINT32_MAX for an int64_t.
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole word must be the number: "12x" stops at the x, and "+5" fails because from_chars
    // takes no plus sign. A value too large for T comes back as an error code instead of wrapping.
    if (ec != std::errc() || p != text.data() + text.size() || !(v >= low) || !(v <= high))
        return false;
    out = v;
    return true;
}

bool readBool(const std::string& text, bool& out) {
    // Exact spelling only: "True" or "1" is refused and `out` stays as it was.
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    return false;
}

// Reads the words of one line; each returns "" when fine, else what is wrong.
class LineReader {
  public:
    // Keeps a reference, so the Recording must outlive the reader. Values go straight into it as
    // each line is accepted.
    explicit LineReader(Recording& r) : rec(r) {}

    std::string header(const std::vector<std::string>& w, const std::string& line) {
        // There is always a first word: parseRecording skips lines that have none.
        const std::string& name = w[0];
        if (name == "version") {
            // Taken from the raw line, not the words, so spaces inside the version survive.
            // "version " is 8 characters: "version 1.2 b" gives "1.2 b", and a bare "version"
            // gives "". replayHeader writes it unescaped to match.
            rec.gameVersion = line.size() > 8 ? line.substr(8) : "";
            return {};
        }
        if (name == "start") {
            // The word count is tested first in each of these conditions, and || stops there, so
            // w[1] and w[2] are not touched on a short line.
            if (w.size() != 3 || !readNumber<int64_t>(w[1], rec.startMicros, 0, kMaxMicros) ||
                !readNumber<int64_t>(w[2], rec.utcOffset, -kMaxOffset, kMaxOffset))
                return "start needs MICROSECONDS and a UTC offset in seconds";
            return {};
        }
        if (name == "frame") {
            if (w.size() != 3 || !readNumber(w[1], rec.frameWidth, 1, kMaxSide) ||
                !readNumber(w[2], rec.frameHeight, 1, kMaxSide))
                return "frame needs WIDTH HEIGHT in pixels";
            return {};
        }
        if (name == "scene") {
            if (w.size() > kMaxWords) return "scene has too many words";
            if (!unescapeWords(w, 1, rec.scene)) return "a bad word in scene";
            return {};
        }
        if (name == "seed") {
            // Read into a local first, so rec.seed, an optional, becomes set only by a valid
            // number. Without a seed line it stays empty and prepareReplay leaves the generator
            // alone.
            int64_t seed = 0;
            if (w.size() != 2 || !readNumber<int64_t>(w[1], seed, 0, UINT32_MAX))
                return "seed needs a whole number from 0 to 4294967295";
            rec.seed = seed;
            return {};
        }
        if (name == "checks") {
            if (w.size() != 2 || !readNumber(w[1], rec.checkFrames, 1, 1 << 20))
                return "checks needs a number of frames";
            return {};
        }
        if (name == "saving-off") {
            // The reason is a single escaped word: "disk full" stands in the file as
            // "disk%20full".
            if (w.size() != 2 || !unescape(w[1], rec.unkept)) return "saving-off needs a reason";
            return {};
        }
        if (name == "store") {
            std::string key;
            if (w.size() != 4 || !unescape(w[2], key) || key.empty())
                return "store needs int|bool KEY VALUE";
            if (w[1] == "bool") {
                bool b = false;
                if (!readBool(w[3], b)) return "a stored bool is true or false";
                // The type of the local decides which alternative the value holds, and
                // replayHeader looks at that alternative to write "bool" or "int" again. A key
                // named twice keeps its last value.
                rec.store[key] = b;
            } else if (w[1] == "int") {
                int32_t v = 0;
                if (!readNumber<int32_t>(w[3], v, INT32_MIN, INT32_MAX))
                    return "a stored int is a 32-bit whole number";
                rec.store[key] = v;
            } else {
                return "store needs int|bool KEY VALUE";
            }
            return {};
        }
        return "unknown header line";
    }

    // An event line: FRAME CODE ARGS.
    std::string event(const std::vector<std::string>& w) {
        uint32_t frame = 0;
        if (w.size() < 2 || !readNumber<uint32_t>(w[0], frame, 0, kMaxFrame))
            return "an event starts with its frame";
        // Equal frames are fine, since several things can happen in one, but a smaller one is
        // refused. Playback walks the events with one index and waits for the frame to match, so
        // an event behind the current frame would never be delivered and would hold up those after
        // it.
        if (frame < lastFrame) return "frames go backwards";
        lastFrame = frame;
        // Set for every event code, "x" included, so a replay runs on to the last frame named even
        // when no input falls there.
        rec.lastFrame = frame;
        const std::string& code = w[1];
        const size_t n = w.size();
        ReplayEvent e;
        e.frame = frame;
        if (code == "x") {
            uint64_t count = 0;
            if (n != 3 || !readNumber<uint64_t>(w[2], count, 0, UINT64_MAX))
                return "x needs a count";
            // Texture counts go to a list of their own and return here, before the push at the
            // end, because Playback reads them ahead of the frame they belong to.
            rec.textures.emplace_back(frame, count);
            return {};
        }
        if (code == "t") {
            e.kind = ReplayEvent::Kind::Touch;
            // One npos stands for a wrong word count, a phase longer than one letter and an
            // unknown letter. It is tested before w[3] to w[5] are read, which is what keeps those
            // indexes in range. "u" is found at 2 and becomes TouchPhase(2).
            const size_t phase =
                n == 6 && w[2].size() == 1 ? std::string(kPhases).find(w[2][0]) : std::string::npos;
            if (phase == std::string::npos || !readNumber(w[3], e.id, -1000000, 1000000) ||
                !readNumber(w[4], e.x, -kMaxCoordinate, kMaxCoordinate) ||
                !readNumber(w[5], e.y, -kMaxCoordinate, kMaxCoordinate))
                return "t needs d|m|u|c ID X Y";
            e.phase = engine::TouchPhase(phase);
        } else if (code == "k") {
            e.kind = ReplayEvent::Kind::Key;
            std::optional<engine::KeyCode> key = n == 4 ? keyOfWord(w[2]) : std::nullopt;
            if (!key || (w[3] != "d" && w[3] != "u")) return "k needs a key name and d|u";
            e.key = *key;
            e.on = w[3] == "d";
        } else if (code == "f") {
            e.kind = ReplayEvent::Kind::Focus;
            if (n != 3 || (w[2] != "lost" && w[2] != "gained")) return "f needs lost|gained";
            e.on = w[2] == "gained";
        } else if (code == "a") {
            e.kind = ReplayEvent::Kind::Foreground;
            if (n != 3 || (w[2] != "background" && w[2] != "foreground"))
                return "a needs background|foreground";
            e.on = w[2] == "foreground";
        } else if (code == "r") {
            e.kind = ReplayEvent::Kind::Resize;
            if (n != 4 || !readNumber(w[2], e.width, 1, kMaxSide) ||
                !readNumber(w[3], e.height, 1, kMaxSide))
                return "r needs WIDTH HEIGHT";
        } else if (code == "clock") {
            e.kind = ReplayEvent::Kind::Clock;
            if (n != 3 || !readNumber<int64_t>(w[2], e.number, 0, kMaxMicros))
                return "clock needs MICROSECONDS";
        } else if (code == "tz") {
            e.kind = ReplayEvent::Kind::UtcOffset;
            if (n != 3 || !readNumber<int64_t>(w[2], e.number, -kMaxOffset, kMaxOffset))
                return "tz needs SECONDS";
        } else if (code == "set") {
            e.kind = ReplayEvent::Kind::StoreSet;
            if (n != 5 || !unescape(w[3], e.text) || e.text.empty())
                return "set needs int|bool KEY VALUE";
            e.isBool = w[2] == "bool";
            bool b = false;
            // For a bool the value is checked as true or false; any other type word must be "int"
            // and its value a 32-bit number.
            if (e.isBool
                    ? !readBool(w[4], b)
                    : (w[2] != "int" || !readNumber<int32_t>(w[4], e.value, INT32_MIN, INT32_MAX)))
                return "set needs int|bool KEY VALUE";
            // Both types travel in e.value, a bool as 1 or 0, with isBool telling them apart.
            if (e.isBool) e.value = b ? 1 : 0;
        } else if (code == "scene") {
            e.kind = ReplayEvent::Kind::Scene;
            if (n < 3 || n > kMaxWords || !unescapeWords(w, 2, e.words))
                return "scene needs a screen's words";
        } else if (code == "go") {
            e.kind = ReplayEvent::Kind::Jump;
            if (n < 3 || n > kMaxWords || !unescapeWords(w, 2, e.words))
                return "go needs a screen's words";
        } else if (code == "c") {
            e.kind = ReplayEvent::Kind::Check;
            // Only the length of the digest is checked here; Playback compares it with the state
            // it has put together. No entries after it is fine and means that nothing changed
            // since the last check.
            if (n < 3 || w[2].size() != 16) return "c needs a digest";
            e.text = w[2];
            for (size_t i = 3; i < n; ++i) {
                std::string name, value;
                if (w[i][0] == '-') {
                    if (!unescape(w[i].substr(1), name) || name.empty()) return "a bad entry";
                    e.changes.emplace_back(name, std::nullopt);
                    continue;
                }
                // The first '=' is the separator, since escape() writes one inside a name or value
                // as "%3D". In "a=b=c" the value would be "b=c", and unescape() refuses its bare
                // '='. An empty value, as in "a=", is allowed; an empty name is not.
                const size_t eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0 || !unescape(w[i].substr(0, eq), name) ||
                    !unescape(w[i].substr(eq + 1), value))
                    return "a check entry is NAME=VALUE or -NAME";
                e.changes.emplace_back(name, value);
            }
        } else if (code == "end") {
            e.kind = ReplayEvent::Kind::End;
            // The reason is plain words joined by single spaces, not escaped: "120 end crash
            // SIGSEGV" gives "crash SIGSEGV". With no words the text stays empty.
            for (size_t i = 2; i < n; ++i) e.text += (i > 2 ? " " : "") + w[i];
        } else {
            return "unknown event " + code;
        }
        // Reached only when the whole line was good, so rec.events holds no half-read event.
        rec.events.push_back(std::move(e));
        return {};
    }

  private:
    Recording& rec;
    uint32_t lastFrame = 0;
};

// Name and value are escaped apart, so the '=' put between them is the only bare one and event()
// can split there.
void appendEntry(std::string& line, const std::string& name, const std::string& value) {
    line += ' ';
    line += escape(name);
    line += '=';
    line += escape(value);
}

}  // namespace

std::string replayHeader(const Recording& r) {
    // Must come first: parseRecording accepts nothing before this line, not even a blank one or a
    // comment.
    std::string out = std::string(kReplayMagic) + " " + std::to_string(kReplayFormat) + "\n";
    out += "version " + r.gameVersion + "\n";
    out += "start " + std::to_string(r.startMicros) + " " + std::to_string(r.utcOffset) + "\n";
    out += "frame " + std::to_string(r.frameWidth) + " " + std::to_string(r.frameHeight) + "\n";
    // An empty scene, an unset seed and an empty reason get no line. The reader starts from a
    // default Recording, so leaving a line out reads back as the same empty value.
    if (!r.scene.empty()) {
        out += "scene";
        for (const auto& w : r.scene) out += " " + escape(w);
        out += "\n";
    }
    if (r.seed) out += "seed " + std::to_string(*r.seed) + "\n";
    out += "checks " + std::to_string(r.checkFrames) + "\n";
    if (!r.unkept.empty()) out += "saving-off " + escape(r.unkept) + "\n";
    for (const auto& [key, value] : r.store) {
        if (const bool* b = std::get_if<bool>(&value)) {
            out += "store bool " + escape(key) + (*b ? " true\n" : " false\n");
        } else {
            out +=
                "store int " + escape(key) + " " + std::to_string(std::get<int32_t>(value)) + "\n";
        }
    }
    // Switches the reader from header lines to events; a recording without this line is refused.
    out += "begin\n";
    return out;
}

std::string replayLine(const ReplayEvent& e) {
    std::string out = std::to_string(e.frame);
    switch (e.kind) {
        case ReplayEvent::Kind::Touch:
            // The coordinates go through floatText so that the replayed touch has exactly the
            // recorded floats.
            out += std::string(" t ") + kPhases[int(e.phase)] + " " + std::to_string(e.id) + " " +
                   floatText(e.x) + " " + floatText(e.y);
            break;
        case ReplayEvent::Kind::Key:
            out += std::string(" k ") + keyWord(e.key) + (e.on ? " d" : " u");
            break;
        case ReplayEvent::Kind::Focus:
            out += e.on ? " f gained" : " f lost";
            break;
        case ReplayEvent::Kind::Foreground:
            out += e.on ? " a foreground" : " a background";
            break;
        case ReplayEvent::Kind::Resize:
            out += " r " + std::to_string(e.width) + " " + std::to_string(e.height);
            break;
        case ReplayEvent::Kind::Clock:
            out += " clock " + std::to_string(e.number);
            break;
        case ReplayEvent::Kind::UtcOffset:
            out += " tz " + std::to_string(e.number);
            break;
        case ReplayEvent::Kind::StoreSet:
            out += std::string(" set ") + (e.isBool ? "bool " : "int ") + escape(e.text) + " " +
                   (e.isBool ? (e.value ? "true" : "false") : std::to_string(e.value));
            break;
        case ReplayEvent::Kind::Scene:
            out += " scene";
            for (const auto& w : e.words) out += " " + escape(w);
            break;
        case ReplayEvent::Kind::Jump:
            out += " go";
            for (const auto& w : e.words) out += " " + escape(w);
            break;
        case ReplayEvent::Kind::Check:
            // The digest is written as it stands, so it must be 16 characters without a space for
            // event() to take it back.
            out += " c " + e.text;
            for (const auto& [name, value] : e.changes) {
                if (value) {
                    appendEntry(out, name, *value);
                } else {
                    out += " -" + escape(name);
                }
            }
            break;
        case ReplayEvent::Kind::End:
            out += " end " + e.text;
            break;
    }
    out += '\n';
    return out;
}

std::string texturesLine(uint32_t frame, uint64_t count) {
    // Gives for example "120 x 37". The count is a running total: on replay it replaces the
    // earlier one and is not added to it.
    return std::to_string(frame) + " x " + std::to_string(count) + "\n";
}

bool parseRecording(const std::string& bytes, Recording& out, std::string& error) {
    // Starting from the defaults means a header line that is absent keeps its default, such as a
    // frame of 450 by 800. Only the first line and "begin" are required.
    out = Recording{};
    if (bytes.size() > kMaxReplayBytes) {
        error = "larger than a recording can be";
        return false;
    }
    LineReader reader(out);
    bool inHeader = true, sawMagic = false;
    size_t lineNumber = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t nl = bytes.find('\n', at);
        // A last line without its newline was cut short by the end of the game.
        if (nl == std::string::npos) break;
        // Blank lines and comments count too, starting from 1, so the number in an error is the
        // one a text editor shows.
        ++lineNumber;
        std::string line = bytes.substr(at, nl - at);
        at = nl + 1;
        const auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (line.size() > kMaxReplayLine) return fail("longer than a line can be");
        // Lets a file with CRLF line ends be read. The length test above still counts the '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!sawMagic) {
            const std::string magic = std::string(kReplayMagic) + " ";
            int format = 0;
            // The prefix is compared first because substr throws when its start lies past the end
            // of the line; a line that has the whole prefix is long enough.
            if (line.compare(0, magic.size(), magic) != 0 ||
                !readNumber(line.substr(magic.size()), format, 1, 1 << 20))
                return fail("not a recording of this game");
            // Another format gets its own message, apart from a file that is no recording at all.
            if (format != kReplayFormat)
                return fail("a recording of format " + std::to_string(format) +
                            "; this game reads format " + std::to_string(kReplayFormat));
            sawMagic = true;
            continue;
        }
        // Lines starting with '#' are comments, in the header and among the events alike.
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        if (inHeader) {
            if (words[0] == "begin") {
                inHeader = false;
                continue;
            }
            if (std::string why = reader.header(words, line); !why.empty()) return fail(why);
            continue;
        }
        if (std::string why = reader.event(words); !why.empty()) return fail(why);
        // Nothing after an end event is read or checked. The empty() test matters because an "x"
        // line adds no event, so the list can still be empty here.
        if (!out.events.empty() && out.events.back().kind == ReplayEvent::Kind::End) break;
    }
    // Reached when the file has no complete line at all, which includes a single line without its
    // newline.
    if (!sawMagic) {
        error = "empty: not a recording";
        return false;
    }
    if (inHeader) {
        error = "the header never ends (no \"begin\" line)";
        return false;
    }
    return true;
}

bool readRecordingFile(const std::string& path, Recording& out, std::string& error) {
    std::error_code ec;
    // Asked before opening, because on some systems a folder opens for reading and then yields
    // nothing, which would be reported as an empty recording. With `ec` passed, a failed query
    // does not throw and the open below reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + " is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string bytes;
    char buf[65536];
    // The last, short block makes read() fail but still sets gcount(), so the second test keeps
    // it: 70000 bytes arrive as 65536 and then 4464. The next round reads nothing and ends the
    // loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, size_t(in.gcount()));
        // Tested after each block, so memory goes past the limit by one buffer at most, however
        // long the source is.
        if (bytes.size() > kMaxReplayBytes) {
            error = path + " is larger than a recording can be";
            return false;
        }
    }
    if (!parseRecording(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string keyWord(engine::KeyCode key) {
    const std::string name = engine::keyName(key);
    // A key without a name of its own yet keeps its number.
    return name.empty() ? "#" + std::to_string(int(key)) : name;
}

std::optional<engine::KeyCode> keyOfWord(const std::string& word) {
    // Names are tried first and "#N" only after them, so a number in an older recording still
    // reads once its key has gained a name.
    if (engine::KeyCode key = engine::keyFromName(word); key != engine::KeyCode::Unknown)
        return key;
    int number = 0;
    // The size test refuses a lone "#". "#7" gives KeyCode(7), the same number keyWord() wrote.
    if (word.size() > 1 && word[0] == '#' && readNumber(word.substr(1), number, 0, 255))
        return engine::KeyCode(number);
    return std::nullopt;
}

}  // namespace game::app
