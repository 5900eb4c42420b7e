// A recording of a run and its text format, written and read back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/store/settings.h"

namespace game::app {

inline constexpr int kReplayFormat = 1;
inline constexpr const char* kReplayMagic = "serpent-legion replay";
// A file larger than this is not a recording (a level costs a few KB).
inline constexpr size_t kMaxReplayBytes = 64u << 20;
inline constexpr size_t kMaxReplayLine = 4096;
// Frames between two periodic checks of the state.
inline constexpr int kDefaultCheckFrames = 300;

// One thing the game acted on, or a check of its state, at a frame count
// (the director's total frames when it happened: input between frames F and
// F + 1 carries F, a check made at the end of frame F's update carries F).
struct ReplayEvent {
    enum class Kind {
        Touch,       // phase, id, x, y
        Key,         // key, on (pressed)
        Focus,       // on: gained
        Foreground,  // on: came back; off: went to the background
        Resize,      // width, height (the view's frame, pixels)
        Clock,       // number: the wall clock was set to this (µs since 1970)
        UtcOffset,   // number: seconds east of UTC of the local date
        StoreSet,    // text: key, isBool, value (a script's write)
        Scene,       // words: a jump to a screen (a script's)
        Jump,        // words: a screen the bot went to by itself
        Check,       // text: digest, values: the state's entries changed since the last check
        End,         // text: why the recording ends (quit, crash SIGSEGV, full ...)
    };
    uint32_t frame = 0;
    Kind kind = Kind::Touch;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int id = 0;
    float x = 0, y = 0;
    engine::KeyCode key = engine::KeyCode::Unknown;
    bool on = false;
    int width = 0, height = 0;
    int64_t number = 0;
    std::string text;
    bool isBool = false;
    int32_t value = 0;
    std::vector<std::string> words;
    // Check: changed entries; a value of nullopt means the entry is gone.
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
};

// What the run started from, then what happened.
struct Recording {
    std::string gameVersion;
    int64_t startMicros = 0;  // the wall clock at the start
    int64_t utcOffset = 0;    // seconds east of UTC of the local date
    int frameWidth = 450, frameHeight = 800;
    std::vector<std::string> scene;  // the first screen's words; empty: the launch
    std::optional<int64_t> seed;     // the generator's seed before it; none: its fixed start
    std::map<std::string, engine::Settings::Value> store;
    std::string unkept;  // why the store kept nothing, or ""
    int checkFrames = kDefaultCheckFrames;
    std::vector<ReplayEvent> events;
    // Decodes taken by the end of a frame's update, at each frame where the count changed.
    std::vector<std::pair<uint32_t, uint64_t>> textures;
    uint32_t lastFrame = 0;  // the last frame any line names
};

// The header lines (through "begin") of a recording.
std::string replayHeader(const Recording& start);
// One line of an event or check, with its newline.
std::string replayLine(const ReplayEvent& e);
std::string texturesLine(uint32_t frame, uint64_t count);

// Reads a recording from its bytes; false with `error` naming the line and what is
// wrong. A last line cut short (no newline: the game died writing it) is left out.
bool parseRecording(const std::string& bytes, Recording& out, std::string& error);
// The file at path, at most kMaxReplayBytes.
bool readRecordingFile(const std::string& path, Recording& out, std::string& error);

// The words keys have in a recording: the engine's key names ("back", "enter",
// "up", ...), "#N" for a key without one.
std::string keyWord(engine::KeyCode key);
std::optional<engine::KeyCode> keyOfWord(const std::string& word);

}  // namespace game::app
