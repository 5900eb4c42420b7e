// The SDL_mixer audio engine.
#include "engine/audio/sdl_audio_engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/file_utils.h"
#include "engine/audio/mixer_library.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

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
    cache[path] = loaded;
    return loaded;
}

}  // namespace

SdlAudioEngine::SdlAudioEngine() {
    std::string why;
    mix = mixerLibrary(why);
    if (!mix) {
        logWarning("audio: no sound library (%s); continuing without sound", why.c_str());
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logWarning("audio: no audio (%s); continuing without sound", SDL_GetError());
        return;
    }
    mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (mix->openAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        logWarning("audio: cannot open the audio device (%s); continuing without sound",
                   Mix_GetError());
        mix->quit();
        subsystemHeld = true;
        return;
    }
    mix->allocateChannels(kChannels);
    open = true;
}

SdlAudioEngine::~SdlAudioEngine() {
    close();
    if (subsystemHeld) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::deviceLost() {
    if (!open) return;
    logWarning("audio: the sound device went away; continuing without sound");
    close();
}

void SdlAudioEngine::close() {
    if (!open) return;
    open = false;
    mix->haltMusic();
    mix->haltChannel(-1);
    for (auto& [path, m] : music) {
        if (m) mix->freeMusic(m);
    }
    for (auto& [path, c] : chunks) {
        if (c) mix->freeChunk(c);
    }
    music.clear();
    chunks.clear();
    mix->closeAudio();
    mix->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

_Mix_Music* SdlAudioEngine::loadMusic(const std::string& path) {
    return loadOnce(music, path, "music",
                    [this](const char* file) { return mix->loadMusic(file); });
}

Mix_Chunk* SdlAudioEngine::loadChunk(const std::string& path) {
    return loadOnce(chunks, path, "effect",
                    [this](const char* file) { return mix->loadWav(file); });
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (!open) return silent.preloadBackgroundMusic(path);
    loadMusic(path);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open) return silent.playBackgroundMusic(path, loop);
    mix->haltMusic();
    Mix_Music* m = loadMusic(path);
    // SDL_mixer counts plays: -1 is forever, 1 is once.
    if (m && mix->playMusic(m, loop ? -1 : 1) < 0) {
        logWarning("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudioEngine::stopBackgroundMusic() {
    if (!open) return silent.stopBackgroundMusic();
    mix->haltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
    if (!open) return silent.pauseBackgroundMusic();
    mix->pauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    if (!open) return silent.resumeBackgroundMusic();
    mix->resumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
    if (!open) return silent.isBackgroundMusicPlaying();
    return mix->playingMusic() != 0 && mix->pausedMusic() == 0;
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
    int channel = mix->playChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    // Volume and panning are per channel, so two copies of one effect keep their own.
    float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    mix->volume(channel, int(g * MIX_MAX_VOLUME + 0.5f));
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    Uint8 left = Uint8(255 * (p > 0 ? 1 - p : 1) + 0.5f);
    Uint8 right = Uint8(255 * (p < 0 ? 1 + p : 1) + 0.5f);
    mix->setPanning(channel, left, right);
    unsigned id = nextId++;
    if (nextId == 0) nextId = 1;
    return id;
}

void SdlAudioEngine::stopAllEffects() {
    if (!open) return silent.stopAllEffects();
    mix->haltChannel(-1);
}

void SdlAudioEngine::setMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!open) return silent.setMusicVolume(musicVolume);
    mix->volumeMusic(int(musicVolume * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace engine
