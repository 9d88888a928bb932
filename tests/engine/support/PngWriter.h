// Writes small PNGs with chosen row filters, colour types and chunk splits, so decoders can be
// checked against pixels known in advance.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

// Builds a PNG in memory from known pixels: each row is filtered, all rows are compressed together
// with zlib, and the result is wrapped in IHDR, IDAT and IEND chunks. writePng does not validate
// these fields, so a test can ask for a header or filter that a decoder should reject. The caller
// must supply height * width * channels bytes of pixels and, unless filters is empty, one filter
// for each row.
struct TestPng {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  ///< rows of width * channels bytes, in the file's channel order
    int colourType = 6;           ///< 6 RGBA, 2 RGB
    int bitDepth = 8;
    int interlace = 0;
    std::vector<int> filters;  ///< one per row (0..4, or anything to test a bad one); empty: all 0
    int idatChunks = 1;        ///< the compressed data split into this many IDAT chunks
};

// Most significant byte first, as PNG requires: 16 is written as 0, 0, 0, 16.
inline void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t size) {
    putBigEndian(out, static_cast<uint32_t>(size));
    // Taken after the length, because the checksum covers the type and the data but not the length
    // field.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    putBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks whichever neighbour is closest to a + b - c, with ties going to a, then b. For 10, 20 and
// 15 the estimate is 15, so c is returned.
inline uint8_t paethPredictor(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

inline std::vector<uint8_t> writePng(const TestPng& image) {
    // Any colour type other than 6 or 2 is laid out as one byte per pixel.
    const int channels = image.colourType == 6 ? 4 : image.colourType == 2 ? 3 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * channels;
    std::vector<uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        const int filter = image.filters.empty() ? 0 : image.filters[static_cast<std::size_t>(y)];
        raw.push_back(static_cast<uint8_t>(filter));
        const uint8_t* row = image.pixels.data() + y * rowBytes;
        const uint8_t* up = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Left, above and above-left neighbours, read as 0 outside the picture. They come from
            // the original pixels, not the filtered bytes, because a decoder predicts from pixels
            // it has already restored.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = up ? up[i] : 0;
            const int c = up && i >= static_cast<std::size_t>(channels) ? up[i - channels] : 0;
            // Stays 0 for filter 0 and for an unknown filter, whose number is still written in
            // front of the row.
            int predicted = 0;
            if (filter == 1) predicted = a;
            if (filter == 2) predicted = b;
            if (filter == 3) predicted = (a + b) / 2;
            if (filter == 4) predicted = paethPredictor(a, b, c);
            // The difference wraps modulo 256: 5 - 10 is stored as 251, and adding 10 back gives
            // 5.
            raw.push_back(static_cast<uint8_t>(row[i] - predicted));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    // compress2 replaced the upper bound in packedSize with the real length, so the unused tail is
    // cut off.
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    // The two zeros are PNG's compression and filter methods, for which 0 is the only defined
    // value.
    header.insert(header.end(), {static_cast<uint8_t>(image.bitDepth), static_cast<uint8_t>(image.colourType), 0, 0,
                                 static_cast<uint8_t>(image.interlace)});
    putChunk(out, "IHDR", header.data(), header.size());
    // The extra 1 keeps the step above zero and covers the remainder: 100 bytes over 3 chunks go
    // out as 34, 34 and 32. idatChunks must be at least 1, as it is the divisor.
    const std::size_t part = packed.size() / static_cast<std::size_t>(image.idatChunks) + 1;
    for (std::size_t at = 0; at < packed.size(); at += part)
        putChunk(out, "IDAT", packed.data() + at, std::min(part, packed.size() - at));
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

/// A picture whose neighbouring pixels differ in every channel, so a wrong filter shows.
inline std::vector<uint8_t> testPixels(int width, int height, int channels) {
    std::vector<uint8_t> pixels;
    // Values wrap at 8 bits. The x * y term makes the step between neighbours change from row to
    // row: along x it is 37 in row 0 and 38 in row 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) pixels.push_back(static_cast<uint8_t>(x * 37 + y * 91 + c * 53 + x * y));
    return pixels;
}

}  // namespace enginetest
