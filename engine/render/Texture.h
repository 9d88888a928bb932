// An image the renderer can draw from: its size is known at once (read from the PNG header), its
// pixels are decoded only by a drawing back end, the first time it draws it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture : public Ref {
public:
    /// A texture backed by the image file at `fullPath`; nullptr when the file is missing or its
    /// size cannot be read from the header or is too large (`why` says which, when given).
    static Texture* createWithFile(const std::string& fullPath, std::string* why = nullptr);
    /// A texture backed by encoded PNG bytes kept in memory; `key` names it in messages. nullptr
    /// when the bytes are not a PNG or its header gives a size too large to decode.
    static Texture* createWithData(const std::string& key, std::vector<uint8_t> encoded,
                                   std::string* why = nullptr);

    /// The file path, or the key of an in-memory texture.
    const std::string& getPath() const { return _path; }
    /// The encoded bytes of an in-memory texture; empty for a file texture.
    const std::vector<uint8_t>& getEncodedData() const { return _data; }

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    /// Size in points (one texel per point).
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    /// Back ends that learn the real size only when decoding (non-PNG data) report it here.
    void setPixelSize(int width, int height) { _width = width; _height = height; }

    /// A number never reused by another texture, so back ends can key their decoded copies on it.
    uint64_t getId() const { return _id; }

    /// The largest image the engine decodes, in pixels (64 MB as RGBA); the biggest sprite sheet is
    /// 2048 by 1240. Neither side may pass kMaxImageSide.
    static constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;
    static constexpr uint32_t kMaxImageSide = 16384;

    /// Reads the width and height from a PNG header; false when `bytes` is not a PNG or the image
    /// is larger than kMaxImagePixels (then `why`, when given, says so with the header's size).
    static bool readPngSize(const uint8_t* bytes, size_t length, int& width, int& height,
                            std::string* why = nullptr);

private:
    Texture();
    std::string _path;
    std::vector<uint8_t> _data;
    int _width = 0, _height = 0;
    uint64_t _id;
};

}  // namespace engine
