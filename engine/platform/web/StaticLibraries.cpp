// The page cannot open libraries at run time: SDL_image and SDL_mixer are linked into the wasm, and
// their tables point at the linked functions.
#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/platform/sdl/internal/MixerLibrary.h"

#define GLEAMORA_STATIC_ASSIGN(prefix, name) table.name = &prefix##name;

namespace engine {

bool ImageFunctions::resolve(const std::string&, ImageFunctions& table, std::string&) {
    GLEAMORA_IMAGE_FUNCTIONS(GLEAMORA_STATIC_ASSIGN)
    table.Init(IMG_INIT_PNG);
    return true;
}

bool MixerFunctions::resolve(const std::string&, MixerFunctions& table, std::string&) {
    GLEAMORA_MIXER_FUNCTIONS(GLEAMORA_STATIC_ASSIGN)
    return true;
}

}  // namespace engine
