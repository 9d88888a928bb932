// Resolving SDL_mixer's functions.
#include "engine/platform/sdl/internal/MixerLibrary.h"

namespace engine {

// Only fills `table`; starting the decoders and opening the device are left to
// SdlAudioEngine::open.
bool MixerFunctions::resolve(const std::string& soname, MixerFunctions& table, std::string& why) {
    GLEAMORA_RUNTIME_RESOLVE(GLEAMORA_MIXER_FUNCTIONS, soname, table, why);
    return true;
}

}  // namespace engine
