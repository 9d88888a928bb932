// SDL_image, loaded the first time a picture our own PNG decoder does not take is read, or a
// screenshot or the window icon needs it.
#pragma once

#include "engine/platform/sdl/internal/RuntimeLibrary.h"

#include <SDL_image.h>

#define GLEAMORA_IMAGE_FUNCTIONS(X) X(IMG_, Init) X(IMG_, Load) X(IMG_, Load_RW) X(IMG_, SavePNG_RW)

namespace engine {

struct ImageFunctions {
    static constexpr const char* kSoname = "libSDL2_image-2.0.so.0";
    static constexpr const char* kWhat = "only the sheets' own PNGs can be read and no screenshot written";
    GLEAMORA_IMAGE_FUNCTIONS(GLEAMORA_RUNTIME_SLOT)
    /// Also sets the library up for PNGs, once: its own set-up is not for threads.
    static bool resolve(const std::string& soname, ImageFunctions& table, std::string& why);
};

using ImageLibrary = RuntimeLibrary<ImageFunctions>;

/// The reason to give when a picture needs SDL_image and it could not be loaded.
inline std::string imageLibraryMissing() {
    return std::string(ImageFunctions::kSoname) + " could not be loaded";
}

}  // namespace engine
