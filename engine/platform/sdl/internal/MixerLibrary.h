// SDL_mixer, loaded the first time sound is opened: the functions the audio back end calls.
#pragma once

#include "engine/platform/sdl/internal/RuntimeLibrary.h"

#include <SDL_mixer.h>

// The one list of mixer functions: whatever macro is passed as X is applied to each entry. With
// GLEAMORA_RUNTIME_SLOT, X(Mix_, Init) becomes a pointer named Init with the type of Mix_Init. A
// function added here gets its slot and its assignment together.
#define GLEAMORA_MIXER_FUNCTIONS(X)                                                                   \
    X(Mix_, Init) X(Mix_, Quit) X(Mix_, OpenAudio) X(Mix_, CloseAudio) X(Mix_, AllocateChannels)       \
    X(Mix_, LoadWAV) X(Mix_, LoadMUS) X(Mix_, FreeChunk) X(Mix_, FreeMusic) X(Mix_, PlayChannel)       \
    X(Mix_, PlayMusic) X(Mix_, HaltChannel) X(Mix_, HaltMusic) X(Mix_, Pause) X(Mix_, Resume)          \
    X(Mix_, Paused) X(Mix_, Playing) X(Mix_, PauseMusic) X(Mix_, ResumeMusic) X(Mix_, PausedMusic)     \
    X(Mix_, PlayingMusic) X(Mix_, Volume) X(Mix_, VolumeMusic) X(Mix_, SetPanning)

namespace engine {

struct MixerFunctions {
    static constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
    static constexpr const char* kWhat = "the game runs silent";
    // The slots start null and are filled by resolve(), so call through them only after it
    // succeeds.
    GLEAMORA_MIXER_FUNCTIONS(GLEAMORA_RUNTIME_SLOT)
    static bool resolve(const std::string& soname, MixerFunctions& table, std::string& why);
};

using MixerLibrary = RuntimeLibrary<MixerFunctions>;

}  // namespace engine
