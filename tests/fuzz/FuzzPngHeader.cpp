// Fuzz target: the PNG header reader that decides, before any decode, whether an image is loaded.
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    std::string why;
    if (engine::Texture::readPngSize(data, size, width, height, &why)) {
        // What the reader lets through is what a decode may be asked to allocate.
        if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > engine::Texture::kMaxImagePixels) __builtin_trap();
    }
    engine::Texture::createWithData("fuzz.png", std::vector<uint8_t>(data, data + size));
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
