// Opening a library at run time through SDL's loader.
#include "engine/platform/sdl/internal/RuntimeLibrary.h"

#include <SDL.h>

namespace engine {

bool openRuntimeLibrary(const std::string& soname, const char* const* names, void** slots, std::size_t count,
                        std::string& why) {
    void* library = SDL_LoadObject(soname.c_str());
    if (!library) {
        why = SDL_GetError();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        slots[i] = SDL_LoadFunction(library, names[i]);
        if (!slots[i]) {
            why = std::string("no function ") + names[i];
            SDL_UnloadObject(library);
            return false;
        }
    }
    return true;  // stays loaded for the life of the process
}

}  // namespace engine
