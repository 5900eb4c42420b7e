// The recording audio engine of tests and headless runs.
#include "engine/audio/audio_engine.h"

namespace engine {

// Appends each request to a bounded list and tracks just enough state to answer queries as a real
// engine would: the current piece, whether it plays or is paused, and the volume. The methods that
// change something go through record() first, then update that state.
void NullAudioEngine::record(Call call) {
    // Dropping the older half at once keeps each call O(1) on average.
    if (calls.size() >= 2 * kRecordLimit) calls.erase(calls.begin(), calls.end() - kRecordLimit);
    // With 8192 calls stored, the trim above leaves the newest 4096 and this makes 4097.
    calls.push_back(std::move(call));
}

void NullAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record({"preloadMusic", path});
}

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record({"playMusic", path, loop});
    currentMusic = path;
    playing = true;
    paused = false;
}

void NullAudioEngine::setMusicVolume(float volume) {
    // The volume travels in gain, so the other fields keep their defaults.
    Call call{"musicVolume", ""};
    call.gain = volume;
    record(call);
    musicVolume = volume;
}

void NullAudioEngine::stopBackgroundMusic() {
    record({"stopMusic", ""});
    currentMusic.clear();
    playing = false;
    paused = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    record({"pauseMusic", ""});
    // The call is recorded either way, but a pause with nothing playing leaves the state alone.
    if (playing) paused = true;
}

void NullAudioEngine::resumeBackgroundMusic() {
    record({"resumeMusic", ""});
    paused = false;
}

void NullAudioEngine::preloadEffect(const std::string& path) {
    record({"preloadEffect", path});
}

unsigned NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    record({"playEffect", path, loop, pitch, pan, gain});
    unsigned id = nextId++;
    if (nextId == 0) nextId = 1;  // 0 means "did not play"
    return id;
}

void NullAudioEngine::stopAllEffects() {
    record({"stopEffects", ""});
}

}  // namespace engine
