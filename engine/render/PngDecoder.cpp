// PngDecoder: chunks, one inflate, the five row filters, the byte order.
#include "engine/render/PngDecoder.h"

#include "engine/render/Texture.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Turns a whole PNG held in memory into rows of pixels in the caller's buffer. `decode` has
// `accepts` check the header, gathers the compressed data from the chunks, inflates it in one call
// and restores the rows from top to bottom, since a filter may refer to the row above. Nothing is
// kept between calls. Each refusal in `decode` goes through `fail`, which stores the reason only
// when the caller asked for one.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Paeth's predictor: of left, up and up-left, the one nearest to left + up - upLeft.
inline uint8_t paeth(int a, int b, int c) {
    // Ties go to left, then up, then up-left, the order the PNG format fixes. With a = 10, b = 20,
    // c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is returned.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Undoes one row's filter in place; `prev` is the row above, already undone (zeros for the first).
bool unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* prev, std::size_t length) {
    constexpr std::size_t bpp = 4;
    switch (filter) {
        case 0: return true;
        case 1:
            // Runs left to right because each byte adds the already restored byte four places
            // back, the same channel of the pixel to the left. Sums wrap modulo 256: 250 + 10
            // gives 4.
            for (std::size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            return true;
        case 3:
            // The first pixel has no left neighbour, which counts as 0, so its average is half the
            // byte above.
            for (std::size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (prev[i] >> 1));
            for (std::size_t i = bpp; i < length; ++i)
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + prev[i]) >> 1));
            return true;
        case 4:
            // With left and up-left both 0 the predictor comes out as the byte above, so the first
            // pixel needs no call to it.
            for (std::size_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            for (std::size_t i = bpp; i < length; ++i)
                row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
            return true;
        default: return false;
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool PngDecoder::accepts(const uint8_t* png, std::size_t size, int& width, int& height) {
    // 33 bytes hold the signature (8) and a whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), which covers the fixed offsets read below.
    if (size < 33 || std::memcmp(png, kSignature, 8) != 0) return false;
    if (bigEndian32(png + 8) != 13 || std::memcmp(png + 12, "IHDR", 4) != 0) return false;
    int w = 0, h = 0;
    if (!Texture::readPngSize(png, size, w, h)) return false;
    // Bit depth 8, colour type 6 (RGBA), deflate, adaptive filters, no interlace.
    if (png[24] != 8 || png[25] != 6 || png[26] != 0 || png[27] != 0 || png[28] != 0) return false;
    width = w;
    height = h;
    return true;
}

bool PngDecoder::decode(const uint8_t* png, std::size_t size, uint8_t* pixels, int pitch, Order order,
                        std::string* why) {
    int width = 0, height = 0;
    if (!accepts(png, size, width, height)) return fail(why, "not an 8-bit RGBA PNG");
    if (pitch < width * 4) return fail(why, "rows too short for the image");

    // The pixel data is the IDAT chunks joined; a single chunk (the usual case) is used in place.
    const uint8_t* compressed = nullptr;
    std::size_t compressedSize = 0;
    std::vector<uint8_t> joined;
    int idatChunks = 0;
    std::size_t at = 8;
    bool ended = false;
    while (at + 12 <= size && !ended) {
        const uint32_t length = bigEndian32(png + at);
        const uint8_t* type = png + at + 4;
        // The loop condition keeps size - at at 12 or more, so this subtraction cannot wrap, as
        // adding a huge length to `at` could with a 32-bit size_t.
        if (length > size - at - 12) return fail(why, "a chunk runs past the end of the file");
        const uint8_t* data = png + at + 8;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (++idatChunks == 1) {
                compressed = data;
                compressedSize = length;
            } else {
                // The second IDAT copies the first one in before appending itself; later ones only
                // append.
                if (idatChunks == 2) joined.assign(compressed, compressed + compressedSize);
                joined.insert(joined.end(), data, data + length);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            // An unknown chunk a reader may not skip (upper-case first letter), other than IHDR.
            if (std::memcmp(type, "IHDR", 4) != 0) return fail(why, "a critical chunk this decoder does not know");
        }
        at += 12 + std::size_t(length);
    }
    if (idatChunks == 0) return fail(why, "no pixel data");
    if (idatChunks > 1) {
        // Set after the loop because `joined` may move its storage each time it grows.
        compressed = joined.data();
        compressedSize = joined.size();
    }

    const std::size_t rowBytes = std::size_t(width) * 4;
    const std::size_t rawSize = (rowBytes + 1) * std::size_t(height);
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[rawSize]);
    if (!raw) return fail(why, "out of memory");
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return fail(why, "out of memory");
    // Given `produced`, libdeflate also reports success for output shorter than the buffer, so the
    // exact size is checked as well; longer output fails by itself.
    std::size_t produced = 0;
    if (libdeflate_zlib_decompress(inflater.get(), compressed, compressedSize, raw.get(), rawSize, &produced) !=
            LIBDEFLATE_SUCCESS ||
        produced != rawSize)
        return fail(why, "the pixel data is corrupt or cut short");

    std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prev = zeros.data();
    for (int y = 0; y < height; ++y) {
        uint8_t* line = raw.get() + std::size_t(y) * (rowBytes + 1);
        uint8_t* row = line + 1;
        if (!unfilterRow(line[0], row, prev, rowBytes)) return fail(why, "a row has an unknown filter");
        uint8_t* out = pixels + std::size_t(y) * std::size_t(pitch);
        if (order == Order::RGBA) {
            std::memcpy(out, row, rowBytes);
        } else {
            for (std::size_t i = 0; i < rowBytes; i += 4) {
                out[i] = row[i + 2];
                out[i + 1] = row[i + 1];
                out[i + 2] = row[i];
                out[i + 3] = row[i + 3];
            }
        }
        // Points into `raw`, not `out`: the next row's filter needs the bytes in file order,
        // before any swap to BGRA.
        prev = row;
    }
    return true;
}

}  // namespace engine
