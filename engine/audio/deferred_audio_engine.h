// An audio engine that opens the real device only once the first frame is on screen.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"

namespace engine {

// Opening a sound device can take a tenth of a second (longer when it has to
// fail); neither the first frame nor the frames after it should wait for it.
// Once the director reports the first frame shown, the real engine is made on
// a thread of its own; until the frame it is adopted, this keeps what the
// calls asked for (preloads, the music and whether it is paused) and hands it
// over then. Effects asked for meanwhile are not played.
class DeferredAudioEngine : public AudioEngine {
  public:
    using Factory = std::function<std::unique_ptr<AudioEngine>()>;
    explicit DeferredAudioEngine(Factory factory);

    ~DeferredAudioEngine() override;
    void onFirstFrameShown() override;
    void onDeviceLost() override;
    void update() override;
    // Starts opening on its own thread (onFirstFrameShown calls it); idempotent.
    void open();
    // Waits for the opening started by open() and adopts the engine (tests).
    void finishOpening();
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
    // Adopts the engine if its opening has finished; never waits.
    void poll();

    Factory factory;
    std::future<std::unique_ptr<AudioEngine>> opening;
    std::unique_ptr<AudioEngine> real;
    std::vector<std::string> musicPreloads, effectPreloads;
    std::string music;  // asked to play before opening ("" none)
    bool loop = false, paused = false;
    float musicVolume = 1;
    unsigned nextId = 1;
};

}  // namespace engine
