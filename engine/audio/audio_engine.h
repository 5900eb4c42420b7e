// The audio engine: one looping background-music channel and one-shot effects.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Starting a piece replaces the one playing.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing effect (0 when it could not play).
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopAllEffects() = 0;
    // The music channel's loudness, 0 (silent) … 1 (full); kept across pieces.
    virtual void setMusicVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;
    // The director calls this once the first frame is on screen.
    virtual void onFirstFrameShown() {}
    // The host reports that the output device went away.
    virtual void onDeviceLost() {}
    // Once a frame, on the main thread.
    virtual void update() {}
};

// Records the calls instead of playing (tests and headless runs). Only the
// latest calls are kept (at least kRecordLimit), so hours of headless play
// hold a bounded record.
class NullAudioEngine : public AudioEngine {
  public:
    struct Call {
        std::string op;  // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                         // "preloadEffect", "playEffect", "stopEffects", "musicVolume"
                         // (the volume in gain)
        std::string path;
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
    };
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing && !paused; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;
    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume; }

    static constexpr size_t kRecordLimit = 4096;
    const std::vector<Call>& getCalls() const { return calls; }
    void clearCalls() { calls.clear(); }
    const std::string& getCurrentMusic() const { return currentMusic; }

  private:
    void record(Call call);
    std::vector<Call> calls;
    std::string currentMusic;
    bool playing = false, paused = false;
    float musicVolume = 1;
    unsigned nextId = 1;
};

}  // namespace engine
