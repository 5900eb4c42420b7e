// The SDL_mixer audio engine.
#include "engine/audio/sdl_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/file_utils.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Plays asset files through SDL_mixer while open is true; otherwise the playback calls go to the
// silent recorder. Paths are resolved and loaded through loadOnce(), which fills one cache for
// music and one for effects, so preloading simply means loading early. The constructor sets open
// only after the device is ready, and close() clears it and tears everything down, whether called
// on device loss or destruction.
constexpr int kFrequency = 44100;
constexpr int kChannels = 16;

std::string resolve(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) logWarning("audio: cannot find %s", path.c_str());
    return full;
}

// The loaded file of `path`, loaded on first use. A file that fails to load
// is remembered as null so it is reported only once.
template <class T, class Load>
T* loadOnce(std::map<std::string, T*>& cache, const std::string& path, const char* what,
            Load load) {
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    T* loaded = nullptr;
    std::string full = resolve(path);
    if (!full.empty()) {
        loaded = load(full.c_str());
        if (!loaded) logWarning("audio: cannot load %s %s: %s", what, path.c_str(), Mix_GetError());
    }
    // Also stores null for a path that could not be resolved, so a file that appears later is not
    // picked up by this engine.
    cache[path] = loaded;
    return loaded;
}

}  // namespace

SdlAudioEngine::SdlAudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logWarning("audio: no audio (%s); continuing without sound", SDL_GetError());
        // Nothing was started here, so both open and subsystemHeld stay false and the destructor
        // has nothing to undo.
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        logWarning("audio: cannot open the audio device (%s); continuing without sound",
                   Mix_GetError());
        Mix_Quit();
        subsystemHeld = true;
        return;
    }
    Mix_AllocateChannels(kChannels);
    open = true;
}

SdlAudioEngine::~SdlAudioEngine() {
    close();
    // close() gives the subsystem back itself if the device was open. subsystemHeld is set only
    // when opening failed, so the two never both release it.
    if (subsystemHeld) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::deviceLost() {
    if (!open) return;
    logWarning("audio: the sound device went away; continuing without sound");
    close();
}

void SdlAudioEngine::close() {
    if (!open) return;
    // Cleared first, so the destructor's call after a lost device does nothing.
    open = false;
    // Playback must stop before the loaded files are freed below, and those are freed before the
    // mixer closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : music) {
        // Files that failed to load are kept as null entries.
        if (m) Mix_FreeMusic(m);
    }
    for (auto& [path, c] : chunks) {
        if (c) Mix_FreeChunk(c);
    }
    music.clear();
    chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

_Mix_Music* SdlAudioEngine::loadMusic(const std::string& path) {
    return loadOnce(music, path, "music", [](const char* file) { return Mix_LoadMUS(file); });
}

Mix_Chunk* SdlAudioEngine::loadChunk(const std::string& path) {
    return loadOnce(chunks, path, "effect", [](const char* file) { return Mix_LoadWAV(file); });
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (!open) return silent.preloadBackgroundMusic(path);
    loadMusic(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open) return silent.playBackgroundMusic(path, loop);
    // Halting before the load means the old piece stops even when the new one cannot be loaded.
    Mix_HaltMusic();
    Mix_Music* m = loadMusic(path);
    // SDL_mixer counts plays: -1 is forever, 1 is once.
    if (m && Mix_PlayMusic(m, loop ? -1 : 1) < 0) {
        logWarning("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (!open) return silent.stopBackgroundMusic();
    Mix_HaltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (!open) return silent.pauseBackgroundMusic();
    Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (!open) return silent.resumeBackgroundMusic();
    Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    if (!open) return silent.isBackgroundMusicPlaying();
    // SDL_mixer counts paused music as playing, so the pause has to be checked separately.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioEngine::preloadEffect(const std::string& path) {
    if (!open) return silent.preloadEffect(path);
    loadChunk(path);
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
    if (!open) return silent.playEffect(path, loop, pitch, pan, gain);
    Mix_Chunk* c = loadChunk(path);
    if (!c) return 0;
    // Channel -1 picks any free one. The last argument counts repeats, not plays as for music: 0
    // is once, -1 forever. A looping effect holds one of the 16 channels until it is halted.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    // Volume and panning are per channel, so two copies of one effect keep their own.
    float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    // Set on every play, since a reused channel would otherwise keep the previous effect's volume.
    // Adding 0.5 rounds to nearest: a gain of 0.25 gives 32 of 128.
    Mix_Volume(channel, int(g * MIX_MAX_VOLUME + 0.5f));
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and the centre gives
    // 255 for both.
    Uint8 left = Uint8(255 * (p > 0 ? 1 - p : 1) + 0.5f);
    Uint8 right = Uint8(255 * (p < 0 ? 1 + p : 1) + 0.5f);
    Mix_SetPanning(channel, left, right);
    unsigned id = nextId++;
    // The counter skips 0 on wrapping, because 0 is returned above for a dropped effect.
    if (nextId == 0) nextId = 1;
    return id;
}

void SdlAudioEngine::stopAllEffects() {
    if (!open) return silent.stopAllEffects();
    Mix_HaltChannel(-1);
}

void SdlAudioEngine::setMusicVolume(float volume) {
    // The clamped value is kept here, so getMusicVolume() answers the same with or without a
    // device.
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!open) return silent.setMusicVolume(musicVolume);
    Mix_VolumeMusic(int(musicVolume * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace engine
