// A fast decoder for the PNGs the sheets are made of (8-bit RGBA, not interlaced): libdeflate
// inflates the pixel data in one call, rows are unfiltered straight into the caller's buffer in
// the byte order its textures use. Anything else is left to a general decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class PngDecoder {
public:
    /// The byte order of a decoded pixel in memory.
    enum class Order { RGBA, BGRA };

    /// Whether `png` is a PNG this decoder takes (8-bit RGBA, not interlaced, a sane size); gives
    /// its size. False for any other PNG or for bytes that are not one.
    static bool accepts(const uint8_t* png, std::size_t size, int& width, int& height);

    /// Decodes `png` into `pixels` (`height` rows of `pitch` bytes, at least width * 4 each, the
    /// size `accepts` gave). False, with `why`, when the data is cut short or corrupt; the pixels
    /// are then unspecified.
    static bool decode(const uint8_t* png, std::size_t size, uint8_t* pixels, int pitch, Order order,
                       std::string* why = nullptr);
};

}  // namespace engine
