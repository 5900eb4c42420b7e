// The audio engine that waits for the first frame before opening the device.
#include "engine/audio/deferred_audio_engine.h"

#include <utility>

namespace engine {

// Stands in for a real engine until open() asks the factory for one. Until then calls only change
// stored state: preloads queue up in order, and the latest music request, its loop and pause flags
// and the volume are remembered. adopt() replays that state into the new engine once, and from
// then on calls are forwarded straight to it.
DeferredAudioEngine::DeferredAudioEngine(Factory f) : factory(std::move(f)) {}

void DeferredAudioEngine::onFirstFrameShown() {
    open();
}

void DeferredAudioEngine::update() {
    if (real) real->update();
}

void DeferredAudioEngine::onDeviceLost() {
    if (real) real->onDeviceLost();
}

void DeferredAudioEngine::open() {
    // With an empty factory the object stays in its waiting state and keeps storing requests.
    if (real || !factory) return;
    adopt(factory());
}

void DeferredAudioEngine::adopt(std::unique_ptr<AudioEngine> engine) {
    // A factory that returns null gets a NullAudioEngine instead, so real is set after the first
    // opening and the factory never runs twice.
    real = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
    for (const std::string& p : musicPreloads) real->preloadBackgroundMusic(p);
    for (const std::string& p : effectPreloads) real->preloadEffect(p);
    musicPreloads.clear();
    effectPreloads.clear();
    // Set before the music starts, so the piece does not begin at the wrong loudness.
    if (musicVolume != 1) real->setMusicVolume(musicVolume);
    if (!music.empty()) {
        real->playBackgroundMusic(music, loop);
        // The pause has to follow the play call, because starting a piece clears an earlier pause.
        if (paused) real->pauseBackgroundMusic();
    }
    music.clear();
}

void DeferredAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (real) return real->preloadBackgroundMusic(path);
    musicPreloads.push_back(path);
}

void DeferredAudioEngine::playBackgroundMusic(const std::string& path, bool l) {
    if (real) return real->playBackgroundMusic(path, l);
    music = path;
    loop = l;
    paused = false;
}

void DeferredAudioEngine::stopBackgroundMusic() {
    if (real) return real->stopBackgroundMusic();
    music.clear();
    paused = false;
}

void DeferredAudioEngine::pauseBackgroundMusic() {
    if (real) return real->pauseBackgroundMusic();
    // A pause with no piece requested is ignored, as NullAudioEngine does.
    if (!music.empty()) paused = true;
}

void DeferredAudioEngine::resumeBackgroundMusic() {
    if (real) return real->resumeBackgroundMusic();
    paused = false;
}

bool DeferredAudioEngine::isBackgroundMusicPlaying() const {
    if (real) return real->isBackgroundMusicPlaying();
    return !music.empty() && !paused;
}

void DeferredAudioEngine::preloadEffect(const std::string& path) {
    if (real) return real->preloadEffect(path);
    effectPreloads.push_back(path);
}

unsigned DeferredAudioEngine::playEffect(const std::string& path, bool l, float pitch, float pan,
                                         float gain) {
    if (real) return real->playEffect(path, l, pitch, pan, gain);
    unsigned id = nextId++;
    // Skips 0 when the counter wraps, since 0 is the id for an effect that did not play.
    if (nextId == 0) nextId = 1;
    return id;
}

void DeferredAudioEngine::stopAllEffects() {
    if (real) real->stopAllEffects();
}

void DeferredAudioEngine::setMusicVolume(float volume) {
    musicVolume = volume;
    if (real) real->setMusicVolume(volume);
}

float DeferredAudioEngine::getMusicVolume() const {
    // Once opened, the engine's own value counts: after setting 1.5, SdlAudioEngine reports its
    // clamped 1.
    return real ? real->getMusicVolume() : musicVolume;
}

}  // namespace engine
