// SDL_mixer opened at run time on the desktop, linked in the browser build.
#include "engine/audio/mixer_library.h"

#include <SDL.h>

#include <mutex>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__

// Yields one table of SDL_mixer function pointers through which callers reach the library. The
// browser build fills it from linked symbols and cannot fail; the desktop build loads the shared
// object and looks up each name, giving up at the first one missing. mixerLibrary() runs whichever
// open() was compiled exactly once and hands the stored result to every caller.
const MixerLibrary* open(std::string&) {
    // Filled by position, so this list must follow the member order of MixerLibrary; a new member
    // needs its entry at the same place.
    static const MixerLibrary linked{
        Mix_Init,        Mix_Quit,        Mix_OpenAudio,   Mix_CloseAudio,   Mix_AllocateChannels,
        Mix_LoadMUS,     Mix_LoadWAV,     Mix_FreeMusic,   Mix_FreeChunk,    Mix_PlayMusic,
        Mix_HaltMusic,   Mix_PauseMusic,  Mix_ResumeMusic, Mix_PlayingMusic, Mix_PausedMusic,
        Mix_PlayChannel, Mix_HaltChannel, Mix_Volume,      Mix_VolumeMusic,  Mix_SetPanning};
    return &linked;
}

#else

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Looks up one symbol and casts it to the type of the table member it fills. The reason is written
// only while why is empty, so the first failure is the one reported.
template <class F>
bool find(void* object, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    if (!out && why.empty()) why = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

const MixerLibrary* open(std::string& why) {
    // Static, because callers keep the returned pointer after this function ends.
    static MixerLibrary table;
    void* object = SDL_LoadObject(kLibrary);
    if (!object) {
        why = SDL_GetError();
        return nullptr;
    }
    // The && chain stops at the first missing symbol and leaves the later members null, so a
    // partly filled table must not be handed out.
    bool all = find(object, "Mix_Init", table.init, why) &&
               find(object, "Mix_Quit", table.quit, why) &&
               find(object, "Mix_OpenAudio", table.openAudio, why) &&
               find(object, "Mix_CloseAudio", table.closeAudio, why) &&
               find(object, "Mix_AllocateChannels", table.allocateChannels, why) &&
               find(object, "Mix_LoadMUS", table.loadMusic, why) &&
               find(object, "Mix_LoadWAV", table.loadWav, why) &&
               find(object, "Mix_FreeMusic", table.freeMusic, why) &&
               find(object, "Mix_FreeChunk", table.freeChunk, why) &&
               find(object, "Mix_PlayMusic", table.playMusic, why) &&
               find(object, "Mix_HaltMusic", table.haltMusic, why) &&
               find(object, "Mix_PauseMusic", table.pauseMusic, why) &&
               find(object, "Mix_ResumeMusic", table.resumeMusic, why) &&
               find(object, "Mix_PlayingMusic", table.playingMusic, why) &&
               find(object, "Mix_PausedMusic", table.pausedMusic, why) &&
               find(object, "Mix_PlayChannel", table.playChannel, why) &&
               find(object, "Mix_HaltChannel", table.haltChannel, why) &&
               find(object, "Mix_Volume", table.volume, why) &&
               find(object, "Mix_VolumeMusic", table.volumeMusic, why) &&
               find(object, "Mix_SetPanning", table.setPanning, why);
    if (!all) {
        // Pointers already stored in the table are dead after this, which is why null is returned.
        SDL_UnloadObject(object);
        return nullptr;
    }
    // Kept open: chunks and music it made may outlive any one engine.
    return &table;
}

#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string& why) {
    static std::once_flag once;
    static const MixerLibrary* table = nullptr;
    static std::string failure;
    // A failure is remembered too: later calls return null again without another attempt to load.
    std::call_once(once, [] { table = open(failure); });
    // Copied on every call, so late callers also learn the reason; on success this empties why.
    why = failure;
    return table;
}

}  // namespace engine
