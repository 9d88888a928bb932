// Texture: header-only size reading; decoding belongs to the drawing back end.
#include "engine/scene/Texture.h"

#include <fstream>

namespace engine {

namespace {
// Creates textures from a file or from encoded bytes, reading only the PNG header for the size and
// decoding no pixels. Both factories pass through readPngSize, but a file without a readable size
// is refused, while in-memory data is accepted with size 0 x 0. Ids start at 1 and rise with each
// texture constructed.
uint64_t nextTextureId() {
    static uint64_t next = 0;
    return ++next;
}

uint32_t bigEndian32(const uint8_t* p) {
    // Widened before shifting, so a top byte of 0x80 or more does not overflow a signed int. Bytes
    // 00 00 03 00 give 3 * 256 = 768.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

Texture::Texture() : _id(nextTextureId()) {}

bool Texture::readPngSize(const uint8_t* bytes, size_t length, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 8 signature bytes, 4 of chunk length, 4 of chunk type, then 4 each for width and height.
    if (length < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (bytes[i] != kSignature[i]) return false;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
    uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    // Sides from 1 to 65536 pass; the outputs stay untouched on any failure.
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Texture* Texture::createWithFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return nullptr;
    uint8_t header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    int w = 0, h = 0;
    // gcount is the number of bytes really read, so a file shorter than the header is rejected by
    // the length test.
    if (!readPngSize(header, static_cast<size_t>(in.gcount()), w, h)) return nullptr;
    auto* texture = new Texture();
    texture->_path = fullPath;
    texture->_width = w;
    texture->_height = h;
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithData(const std::string& key, std::vector<uint8_t> encoded) {
    if (encoded.empty()) return nullptr;
    auto* texture = new Texture();
    texture->_path = key;
    int w = 0, h = 0;
    if (readPngSize(encoded.data(), encoded.size(), w, h)) {
        texture->_width = w;
        texture->_height = h;
    }
    texture->_data = std::move(encoded);
    texture->autorelease();
    return texture;
}

}  // namespace engine
