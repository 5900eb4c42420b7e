// The recorder: everything the game acts on, as it happens, into a recording file; the
// flight recorder's folder of the last recordings; the window's frame-paced wall clock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay_file.h"
#include "app/replay_state.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

namespace engine {
class VirtualClock;
}

namespace game::app {

// Input is written the moment it comes (a crash in the next frame keeps it),
// checks and decode counts at the end of each frame's update. A crash or a
// fatal signal closes the file with an "end" line naming it, so the recording
// replays up to that point; so does a full file (it stops growing at its cap).
class Recorder final : public engine::InputObserver, public engine::FrameObserver {
  public:
    // Creates (or replaces) the file; null with `why` when it cannot be written.
    static std::unique_ptr<Recorder> create(const std::string& path, size_t capBytes,
                                            std::string& why);
    ~Recorder() override;

    // Writes the header from what the game starts from (the store, the clock,
    // the frame size it is about to get, the first screen, the generator's
    // seed when one was given) and starts listening to the director's input and frames.
    void begin(engine::Director& director, engine::Size frame,
               const std::vector<std::string>& firstScene, std::optional<int64_t> seed,
               const std::string& gameVersion, int checkFrames = kDefaultCheckFrames);
    // What the host tells the game besides touches and keys.
    void focus(bool gained);
    void foreground(bool back);
    void clockSet(int64_t micros);
    void utcOffsetSet(int64_t seconds);
    void storeSet(const std::string& key, bool isBool, int32_t value);
    void sceneJump(const std::vector<std::string>& words);
    void botJump(const std::vector<std::string>& words);
    // A last check and an "end" line; the recorder then ignores everything.
    void finish(const std::string& reason);

    const std::string& path() const { return filePath; }
    size_t bytesWritten() const { return written; }

    void onTouch(engine::TouchPhase phase, int touchId, engine::Vec2 designPoint) override;
    void onKey(engine::KeyCode key, bool pressed) override;
    void frameStarting() override;
    void frameUpdated() override;

  private:
    Recorder(int fd, std::string path, size_t cap);
    ReplayEvent at(ReplayEvent::Kind kind) const;
    void emit(const ReplayEvent& e);
    void write(const std::string& text);
    void noteResize();
    void check();
    void detach();

    int fd;
    std::string filePath;
    size_t cap;
    size_t written = 0;
    engine::Director* director = nullptr;
    bool open = true;
    int checkFrames = kDefaultCheckFrames;
    int frameWidth = 0, frameHeight = 0;
    uint64_t texturesTaken = 0;
    // Decodes the host queued before the game started (a window's backdrop):
    // not the game's, so the counts written leave them out.
    uint64_t hostDecodes = 0;
    uint64_t levelEnded = 0;  // serial of the last level whose end was checked
    StateEntries lastState;
};

// Installs the handlers that close the running recording on a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) or a fatal signal (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT), then let the signal do what it did before.
void closeRecordingOnCrash();

// The flight recorder's folder in the data folder, and its limits.
inline constexpr const char* kFlightFolder = "replays";
inline constexpr int kFlightKeep = 10;
inline constexpr size_t kFlightFileCap = 4u << 20;

// A new recording's path in dataDir/replays (made if need be), named by the
// UTC start time, after removing the oldest ones so that with it there are at
// most kFlightKeep. "" with `why` when the folder cannot be used.
std::string newFlightRecordingPath(const std::string& dataDir, int64_t nowSeconds,
                                   std::string& why);

// A window's wall clock: a virtual clock that moves with the frames (so the
// game is a function of its input), set back to the real time when the two
// drift more than a second apart (a stall, a night in the background), and
// each such step recorded. Call before every frame.
class WindowClockSync {
  public:
    void beforeFrame(engine::Director& director, Recorder* recorder);

  private:
    unsigned nextOffsetCheck = 0;
};
// That clock, at the real time and the machine's UTC offset.
std::unique_ptr<engine::VirtualClock> makeWindowClock();

}  // namespace game::app
