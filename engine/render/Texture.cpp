// Texture: header-only size reading; decoding belongs to the drawing back end.
#include "engine/render/Texture.h"

#include <fstream>

namespace engine {

namespace {
// Creates textures from a PNG's first 24 bytes, without decoding any pixels. Both factories pass
// through `readPngSize`, and an object is made only once the header is accepted, so a refused
// image uses up no id. Ids come from one counter shared by all textures and start at 1.
uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

Texture::Texture() : _id(nextTextureId()) {}

// Checks the signature, the IHDR name and then the size, and writes `width` and `height` only on
// success. Sides are compared as unsigned values before the casts, so a huge one cannot turn
// negative. A 16384 x 1024 image just reaches the pixel limit and passes; 16384 x 1025 is refused.
bool Texture::readPngSize(const uint8_t* bytes, size_t length, int& width, int& height, std::string* why) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto refuse = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (length < 24) return refuse("not a PNG (too short for a header)");
    for (int i = 0; i < 8; ++i)
        if (bytes[i] != kSignature[i]) return refuse("not a PNG");
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return refuse("not a PNG (no header chunk)");
    uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    if (w == 0 || h == 0) return refuse("a PNG with no pixels");
    // The area decides the memory a decode takes: two sides that pass alone can still multiply to
    // gigabytes.
    if (w > kMaxImageSide || h > kMaxImageSide || uint64_t(w) * h > kMaxImagePixels)
        return refuse("its header says " + std::to_string(w) + " by " + std::to_string(h) +
                      " pixels, more than the " + std::to_string(kMaxImagePixels) + " an image may have");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Texture* Texture::createWithFile(const std::string& fullPath, std::string* why) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot be opened";
        return nullptr;
    }
    uint8_t header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    int w = 0, h = 0;
    // A short file is caught through gcount: with 10 bytes read, the length test refuses it and
    // the zero padding is never taken for a header.
    if (!readPngSize(header, static_cast<size_t>(in.gcount()), w, h, why)) return nullptr;
    auto* texture = new Texture();
    texture->_path = fullPath;
    texture->_width = w;
    texture->_height = h;
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithData(const std::string& key, std::vector<uint8_t> encoded, std::string* why) {
    int w = 0, h = 0;
    if (!readPngSize(encoded.data(), encoded.size(), w, h, why)) return nullptr;
    auto* texture = new Texture();
    texture->_path = key;
    texture->_width = w;
    texture->_height = h;
    // Moved only after the header check has read the bytes; from here the texture owns them for a
    // later decode.
    texture->_data = std::move(encoded);
    texture->autorelease();
    return texture;
}

}  // namespace engine
