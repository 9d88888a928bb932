// An image the renderer can draw from: its size is known at once (read from the PNG header), its
// pixels are decoded only by a drawing back end, the first time it draws it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture : public Ref {
public:
    /// A texture backed by the image file at `fullPath`; nullptr when the file is missing or its
    /// size cannot be read from the header.
    static Texture* createWithFile(const std::string& fullPath);
    /// A texture backed by encoded image bytes kept in memory (a PNG, or any format the back end
    /// decodes); `key` names it in messages.
    static Texture* createWithData(const std::string& key, std::vector<uint8_t> encoded);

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

    /// Reads the width and height from a PNG header; false when `bytes` is not a PNG.
    static bool readPngSize(const uint8_t* bytes, size_t length, int& width, int& height);

private:
    Texture();
    std::string _path;
    std::vector<uint8_t> _data;
    int _width = 0, _height = 0;
    uint64_t _id;
};

}  // namespace engine
