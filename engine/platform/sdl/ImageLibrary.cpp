// Resolving SDL_image's functions.
#include "engine/platform/sdl/internal/ImageLibrary.h"

namespace engine {

// Fills `table` from the library first, because the PNG set-up that follows calls Init through
// that table.
bool ImageFunctions::resolve(const std::string& soname, ImageFunctions& table, std::string& why) {
    GLEAMORA_RUNTIME_RESOLVE(GLEAMORA_IMAGE_FUNCTIONS, soname, table, why);
    table.Init(IMG_INIT_PNG);
    return true;
}

}  // namespace engine
