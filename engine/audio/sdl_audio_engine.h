// The SDL_mixer audio engine: streamed background music and cached effect chunks.
#pragma once

#include <map>
#include <string>

#include "engine/audio/audio_engine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// Plays through SDL_mixer at 44100 Hz. Paths are asset paths, resolved with
// FileUtils. When no audio device can be opened it logs once and behaves like
// the NullAudioEngine (recording calls), so the game runs on silent machines.
// Pitch is accepted but not applied: the game only ever plays at 1.0.
class SdlAudioEngine : public AudioEngine {
  public:
    SdlAudioEngine();
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    // Whether a real device is playing the sound (false: the silent fallback).
    bool isOpen() const { return open; }
    // The device was unplugged or taken away: one log line, then silence for
    // the rest of the run (calls are recorded as when no device opened).
    void deviceLost();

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
    float getMusicVolume() const override { return musicVolume; }
    void onDeviceLost() override { deviceLost(); }

  private:
    void close();
    _Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);

    bool open = false;
    // The audio subsystem stays up after a failed open until this engine goes:
    // shutting it down waits for SDL's device watcher (a tenth of a second).
    bool subsystemHeld = false;
    NullAudioEngine silent;
    float musicVolume = 1;
    // Pieces and effects stay loaded for the engine's life (the catalog is small).
    std::map<std::string, _Mix_Music*> music;
    std::map<std::string, Mix_Chunk*> chunks;
    unsigned nextId = 1;
};

}  // namespace engine
