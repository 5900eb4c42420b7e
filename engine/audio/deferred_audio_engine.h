// An audio engine that opens the real device only once the first frame is on screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace engine {

// Opening a sound device can take a tenth of a second (longer when it has to
// fail); the first frame should not wait for it. Once the director reports the
// first frame shown, the real engine is made, on the main thread (SDL's audio
// set-up is not promised to be thread-safe, and a browser has no other
// thread). Until then this keeps what the calls asked for (preloads, the music
// and whether it is paused) and hands it over. Effects asked for meanwhile are
// not played.
class DeferredAudioEngine : public AudioEngine {
  public:
    using Factory = std::function<std::unique_ptr<AudioEngine>()>;
    explicit DeferredAudioEngine(Factory factory);

    void onFirstFrameShown() override;
    void onDeviceLost() override;
    void update() override;
    // Opens the device now (onFirstFrameShown calls it); idempotent.
    void open();
    bool isOpened() const { return real != nullptr; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override;

  private:
    void adopt(std::unique_ptr<AudioEngine> engine);

    Factory factory;
    std::unique_ptr<AudioEngine> real;
    std::vector<std::string> musicPreloads, effectPreloads;
    std::string music;  // asked to play before opening ("" none)
    bool loop = false, paused = false;
    float musicVolume = 1;
    unsigned nextId = 1;
};

}  // namespace engine
