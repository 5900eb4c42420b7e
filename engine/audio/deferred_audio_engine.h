// An audio engine that opens the real device only once the first frame is on screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace engine {

// Opening a sound device can take a tenth of a second (longer when it has to
// fail); the window should not wait for it. Until it opens, this keeps what
// the calls asked for (preloads, the music and whether it is paused) and hands
// it to the real engine when the director reports the first frame shown.
// Effects asked for before that are not played: nothing is on screen yet.
class DeferredAudioEngine : public AudioEngine {
  public:
    using Factory = std::function<std::unique_ptr<AudioEngine>()>;
    explicit DeferredAudioEngine(Factory factory);

    void onFirstFrameShown() override;
    void onDeviceLost() override;
    // Opens now (also called by onFirstFrameShown); idempotent.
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

  private:
    Factory factory;
    std::unique_ptr<AudioEngine> real;
    std::vector<std::string> musicPreloads, effectPreloads;
    std::string music;  // asked to play before opening ("" none)
    bool loop = false, paused = false;
    unsigned nextId = 1;
};

}  // namespace engine
