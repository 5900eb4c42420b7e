// Starting a recording (a chosen file or the flight recorder's folder) or loading a replay.
#include "app/replay_main.h"

#include <iostream>

#include "app/desktop.h"
#include "engine/core/director.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"

namespace game::app {

// Settles at the start of a run whether it replays a recording or makes one. loadReplay reads the
// file and overwrites the options the recording fixes, so it must run before they are used;
// another game version only brings a warning. startRecording picks the file, creates the Recorder
// and writes the start of the run through it. A null recorder is a failure only when `error` has
// been set.
std::optional<int> loadReplay(Options& options, Recording& recording) {
    std::string error;
    if (!readRecordingFile(options.replay, recording, error)) {
        std::cerr << "serpent-legion: --replay: " << error << "\n";
        return kExitUsage;
    }
    const std::string version = versionText();
    if (recording.gameVersion != version)
        std::cerr << "serpent-legion: --replay: recorded by version \"" << recording.gameVersion
                  << "\", this is \"" << version << "\"; it may not replay the same\n";
    options.width = recording.frameWidth;
    options.height = recording.frameHeight;
    options.scene = recording.scene;
    return std::nullopt;
}

std::unique_ptr<Recorder> startRecording(const Options& options, engine::Director& director,
                                         engine::Size frame, const std::string& dataDir,
                                         std::string& error) {
    std::string path = options.record, why;
    size_t cap = kMaxReplayBytes;
    if (path.empty()) {
        // The flight recorder keeps a player's windowed runs only.
        if (options.headless || !options.replay.empty()) return nullptr;
        const engine::Settings* settings = director.getSettings();
        // Both cases mean that the store keeps nothing, so no flight file is put in the data
        // folder either.
        if (dataDir.empty() || (settings && !settings->unkeptReason().empty())) {
            engine::log("recording: the data folder keeps nothing in this run; no recording");
            return nullptr;
        }
        path = newFlightRecordingPath(dataDir, director.getClock()->nowSeconds(), why);
        cap = kFlightFileCap;
    }
    std::unique_ptr<Recorder> recorder;
    // `why` is shared by both steps: an empty path means that newFlightRecordingPath failed and
    // left its reason there, and create() puts its own in the same string.
    if (!path.empty()) recorder = Recorder::create(path, cap, why);
    if (!recorder) {
        if (!options.record.empty()) {
            error = "--record: " + why;
        } else {
            engine::logWarning("recording: %s; this run is not recorded", why.c_str());
        }
        return nullptr;
    }
    recorder->begin(director, frame, options.scene, options.seed, versionText());
    // Comes after begin(), so the header has been handed to the recorder by then.
    closeRecordingOnCrash();
    engine::log("recording: %s", recorder->path().c_str());
    return recorder;
}

}  // namespace game::app
