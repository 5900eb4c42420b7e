// The script driver: plays the game from a list of commands (a file or standard input).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {
class Scene;
enum class KeyCode;
}  // namespace engine

namespace game::app {

// One script command, parsed. Coordinates are design units.
struct Command {
    // Echo writes its text (in `name`) as one line on standard output.
    enum class Kind {
        Wait,
        Tap,
        Touch,
        Key,
        Set,
        Clock,
        Scene,
        Shot,
        Dump,
        Focus,
        Pad,
        Echo,
        Quit
    };
    Kind kind = Kind::Quit;
    int frames = 0;                 // Wait: round(seconds × 60)
    float x = 0, y = 0;             // Tap, Touch
    int phase = 0;                  // Touch: 0 down, 1 move, 2 up
    int key = 0;                    // Key: index into scriptKeyNames()
    bool on = false;                // Focus: gained; Pad: button down
    std::string name;               // Set: key; Shot, Dump: path ("-" for standard output)
    bool isBool = false;            // Set
    int32_t value = 0;              // Set
    int64_t epoch = 0;              // Clock
    std::vector<std::string> args;  // Scene: name and arguments; Pad: the words after "pad"
};

// The names `key` takes, in the order of Command::key.
const std::vector<std::string>& scriptKeyNames();

// The outcome of reading one line: a command, nothing (blank or comment), or what is wrong.
struct ParsedLine {
    std::optional<Command> command;
    std::string error;  // non-empty when the line is malformed
};
ParsedLine parseLine(const std::string& line);

// Writes bytes to path; false with the reason (missing folder, full disk ...).
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why);
// The likely reason a file cannot be written at path, for a writer that gave none.
std::string whyCannotWrite(const std::string& path);

// What is wrong with a screen name and its arguments, or "" when they are fine.
std::string checkSceneWords(const std::vector<std::string>& words);

// A screen by its script name and arguments: loading, menu, help, topics, atlas,
// level T L, bonus. Null with `error` set for an unknown name or bad arguments.
// For a level it also stores the topic and tells the level scene what to play.
engine::Ptr<engine::Scene> createSceneByName(const std::vector<std::string>& words,
                                             std::string& error);

// The longest script line read; a longer one stops the run as a bad line.
inline constexpr size_t kMaxScriptLine = 64 * 1024;
bool readScriptLine(std::istream& in, std::string& line, bool& tooLong);

// What the driver needs from the program around it.
struct ScriptHost {
    // Renders the current frame into a PNG file; false with `error` set on failure.
    std::function<bool(const std::string& path, std::string& error)> shot;
    // Runs after every frame (a window draws and keeps its event queue moving).
    std::function<void()> frameDone;
    // The window lost (false) or regained (true) the focus.
    std::function<void(bool gained)> focus;
    // F11: toggles fullscreen when there is a window.
    std::function<void()> toggleFullscreen;
    // A simulated controller: "attach", "detach", "press BUTTON", "release BUTTON",
    // "axis NAME VALUE"; false with `error` set when it cannot be done.
    std::function<bool(const std::vector<std::string>& words, std::string& error)> pad;
    // Told of a command that changes the game besides its input (set, clock,
    // scene) just before it runs: a recorder keeps it.
    std::function<void(const Command&)> external;
};

// Reads commands one line at a time as they arrive and runs them on the
// director; standard output is flushed after every command so that another
// program can play through a pipe. Game log lines go to standard error.
class ScriptDriver {
  public:
    ScriptDriver(std::istream& in, std::ostream& out, std::ostream& err, ScriptHost host);
    // Until the input ends, `quit` or the game ends: 0; a command that failed
    // (a shot or dump that could not be written): 1; a malformed line: 2.
    int run();

    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;
    static constexpr int kExitBadLine = 2;

  private:
    // False when the run must stop; `status` says how.
    bool execute(const Command& c, int lineNumber, int& status);
    // Runs a command other than quit; what went wrong, or "" when it worked.
    std::string perform(const Command& c);
    void runFrames(int frames);
    void pressKey(engine::KeyCode key);
    std::string usePad(const std::vector<std::string>& words);
    static void setStoreValue(const Command& c);
    static std::string setClock(int64_t epoch);
    std::string showScene(const std::vector<std::string>& words);
    std::string takeShot(const std::string& path);
    std::string writeDump(const std::string& path);

    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    ScriptHost host;
    bool quit = false;
};

}  // namespace game::app
