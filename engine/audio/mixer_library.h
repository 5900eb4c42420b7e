// SDL_mixer's entry points. On the desktop the library is opened when the
// audio engine is made (after the first frame), not at exec: it and the codecs
// it pulls in are about thirty shared objects the start need not wait for.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_LoadWAV) loadWav;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_PausedMusic) pausedMusic;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_SetPanning) setPanning;
};

// The entry points, opened on the first call and kept for the process's life;
// null when the library or one of them is missing, with the reason in `why`.
const MixerLibrary* mixerLibrary(std::string& why);

}  // namespace engine
