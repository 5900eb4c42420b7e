// The recording audio engine of tests and headless runs.
#include "engine/audio/audio_engine.h"

namespace engine {

void NullAudioEngine::preloadBackgroundMusic(const std::string& path) {
    calls.push_back({"preloadMusic", path});
}

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    calls.push_back({"playMusic", path, loop});
    currentMusic = path;
    playing = true;
    paused = false;
}

void NullAudioEngine::stopBackgroundMusic() {
    calls.push_back({"stopMusic", ""});
    currentMusic.clear();
    playing = false;
    paused = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    calls.push_back({"pauseMusic", ""});
    if (playing) paused = true;
}

void NullAudioEngine::resumeBackgroundMusic() {
    calls.push_back({"resumeMusic", ""});
    paused = false;
}

void NullAudioEngine::preloadEffect(const std::string& path) {
    calls.push_back({"preloadEffect", path});
}

unsigned NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                     float gain) {
    calls.push_back({"playEffect", path, loop, pitch, pan, gain});
    unsigned id = nextId++;
    if (nextId == 0) nextId = 1;  // 0 means "did not play"
    return id;
}

void NullAudioEngine::stopAllEffects() {
    calls.push_back({"stopEffects", ""});
}

}  // namespace engine
