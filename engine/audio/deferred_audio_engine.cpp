// The audio engine that waits for the first frame before opening the device.
#include "engine/audio/deferred_audio_engine.h"

#include <chrono>
#include <utility>

namespace engine {

DeferredAudioEngine::DeferredAudioEngine(Factory f) : factory(std::move(f)) {}

DeferredAudioEngine::~DeferredAudioEngine() {
    // The engine being made must not outlive the object that will own it.
    if (opening.valid()) opening.wait();
}

void DeferredAudioEngine::onFirstFrameShown() {
    open();
}

void DeferredAudioEngine::update() {
    poll();
    if (real) real->update();
}

void DeferredAudioEngine::poll() {
    if (real || !opening.valid()) return;
    if (opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    adopt(opening.get());
}

void DeferredAudioEngine::finishOpening() {
    if (opening.valid()) adopt(opening.get());
}

void DeferredAudioEngine::onDeviceLost() {
    if (real) real->onDeviceLost();
}

void DeferredAudioEngine::open() {
    if (real || opening.valid() || !factory) return;
    opening = std::async(std::launch::async, factory);
}

void DeferredAudioEngine::adopt(std::unique_ptr<AudioEngine> engine) {
    real = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
    for (const std::string& p : musicPreloads) real->preloadBackgroundMusic(p);
    for (const std::string& p : effectPreloads) real->preloadEffect(p);
    musicPreloads.clear();
    effectPreloads.clear();
    if (musicVolume != 1) real->setMusicVolume(musicVolume);
    if (!music.empty()) {
        real->playBackgroundMusic(music, loop);
        if (paused) real->pauseBackgroundMusic();
    }
    music.clear();
}

void DeferredAudioEngine::preloadBackgroundMusic(const std::string& path) {
    poll();
    if (real) return real->preloadBackgroundMusic(path);
    musicPreloads.push_back(path);
}

void DeferredAudioEngine::playBackgroundMusic(const std::string& path, bool l) {
    poll();
    if (real) return real->playBackgroundMusic(path, l);
    music = path;
    loop = l;
    paused = false;
}

void DeferredAudioEngine::stopBackgroundMusic() {
    poll();
    if (real) return real->stopBackgroundMusic();
    music.clear();
    paused = false;
}

void DeferredAudioEngine::pauseBackgroundMusic() {
    poll();
    if (real) return real->pauseBackgroundMusic();
    if (!music.empty()) paused = true;
}

void DeferredAudioEngine::resumeBackgroundMusic() {
    poll();
    if (real) return real->resumeBackgroundMusic();
    paused = false;
}

bool DeferredAudioEngine::isBackgroundMusicPlaying() const {
    if (real) return real->isBackgroundMusicPlaying();
    return !music.empty() && !paused;
}

void DeferredAudioEngine::preloadEffect(const std::string& path) {
    poll();
    if (real) return real->preloadEffect(path);
    effectPreloads.push_back(path);
}

unsigned DeferredAudioEngine::playEffect(const std::string& path, bool l, float pitch, float pan,
                                         float gain) {
    poll();
    if (real) return real->playEffect(path, l, pitch, pan, gain);
    unsigned id = nextId++;
    if (nextId == 0) nextId = 1;
    return id;
}

void DeferredAudioEngine::stopAllEffects() {
    poll();
    if (real) real->stopAllEffects();
}

void DeferredAudioEngine::setMusicVolume(float volume) {
    poll();
    musicVolume = volume;
    if (real) real->setMusicVolume(volume);
}

float DeferredAudioEngine::getMusicVolume() const {
    return real ? real->getMusicVolume() : musicVolume;
}

}  // namespace engine
