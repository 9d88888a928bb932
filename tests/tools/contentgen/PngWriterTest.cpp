// The generator's PNG writer gives the pixels cairo's own writer gave, in files the game's fast
// decoder takes, with no row filter for it to undo.
#include "tools/contentgen/PngWriter.h"

#include "engine/render/PngDecoder.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Draws small cairo surfaces in memory, writes them with contentgen::writeRgbaPng() and inspects
// the files. The first test writes each surface through cairo as well and compares pixels, reading
// cairo's file with libpng and ours with engine::PngDecoder. The second takes the chunks apart by
// hand to see the filter byte of each row, and the third covers refusals. Each test works in its
// own folder, made by tempFolder() and removed in TearDown(); an empty string from tempFolder()
// means it could not be made and stops the test in SetUp().
std::string tempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/gleamora-pngwriter-XXXXXX";
    return ::mkdtemp(&dir[0]) ? dir : std::string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Widened to uint32_t before shifting, so a first byte of 0x80 or more doesn't shift into an int's
// sign bit.
uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Straight RGBA as libpng reads any PNG (cairo writes an opaque image as RGB).
std::vector<uint8_t> decodeWithLibpng(const std::string& path, int& w, int& h) {
    // libpng's simplified API wants the struct zeroed and the version set before the first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On failure w and h keep the caller's values; the caller starts them at 0, so its size checks
    // catch a failed read.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Set between the two calls, this makes libpng convert whatever the file holds to four bytes
    // per pixel; an RGB file gets alpha 255.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    w = int(image.width);
    h = int(image.height);
    return pixels;
}

// Premultiplied ARGB32 words, as cairo keeps them, one per pixel; `stride` in bytes.
using Fill = std::function<uint32_t(int x, int y)>;

// The surface draws on `store` without copying it, so the vector must outlive the surface and must
// not be resized meanwhile.
cairo_surface_t* makeSurface(std::vector<unsigned char>& store, int w, int h, int stride, const Fill& fill) {
    store.assign(std::size_t(stride) * h, 0xab);  // row padding that must not leak into the file
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = fill(x, y);
            // cairo's ARGB32 is a 32-bit word in the machine's own byte order, so the word is
            // copied whole, not byte by byte.
            std::memcpy(&store[std::size_t(y) * stride + std::size_t(x) * 4], &p, 4);
        }
    return cairo_image_surface_create_for_data(store.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
}

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = tempFolder();
        ASSERT_FALSE(_dir.empty());
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::string _dir;
};

TEST_F(PngWriterTest, PixelsAreTheOnesCairosWriterGives) {
    struct Case {
        const char* name;
        int w, h, stride;
        Fill fill;
    };
    const Case cases[] = {
        // x is the colour, y the alpha: every premultiplied value at every alpha, including colours
        // above their alpha, which no drawing makes.
        {"every colour at every alpha", 256, 256, 256 * 4,
         [](int x, int y) {
             // At x 200, y 100 the word is 0x64C83778: alpha 100, red 200, green 55 and blue 1400
             // & 255 = 120. Red is above alpha here, the case where undoing the premultiplication
             // goes past 255.
             return (uint32_t(y) << 24) | (uint32_t(x) << 16) | (uint32_t(255 - x) << 8) | uint32_t((x * 7) & 255);
         }},
        // cairo writes this one as RGB; ours stays RGBA with the same colours.
        {"opaque", 17, 9, 17 * 4,
         [](int x, int y) { return 0xff000000u | (uint32_t(x * 15) << 16) | (uint32_t(y * 28) << 8) | 0x40u; }},
        {"rows padded past the width", 5, 7, 64,
         [](int x, int y) {
             // Alpha peaks at 4 * 50 + 6 * 3 = 218 and so fits its byte. Of the 64 bytes in a row,
             // 5 pixels use 20; the other 44 keep the 0xab filling.
             const uint32_t a = uint32_t(x * 50 + y * 3);
             return (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> store;
        cairo_surface_t* surface = makeSurface(store, c.w, c.h, c.stride, c.fill);
        const std::string byCairo = _dir + "/cairo.png", byUs = _dir + "/ours.png";
        ASSERT_EQ(cairo_surface_write_to_png(surface, byCairo.c_str()), CAIRO_STATUS_SUCCESS);
        ASSERT_TRUE(contentgen::writeRgbaPng(surface, byUs));
        cairo_surface_destroy(surface);

        int cw = 0, ch = 0;
        const std::vector<uint8_t> expected = decodeWithLibpng(byCairo, cw, ch);
        // These come before any use of `expected`: a failed read leaves it empty, and the loop
        // below indexes it by the size of `ours`.
        ASSERT_EQ(cw, c.w);
        ASSERT_EQ(ch, c.h);
        const std::string png = readFile(byUs);
        const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
        int w = 0, h = 0;
        // accepts() also supplies the size, which is needed to allocate `ours` before decoding.
        ASSERT_TRUE(engine::PngDecoder::accepts(bytes, png.size(), w, h));
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        std::vector<uint8_t> ours(std::size_t(w) * h * 4);
        std::string why;
        ASSERT_TRUE(engine::PngDecoder::decode(bytes, png.size(), ours.data(), w * 4, engine::PngDecoder::Order::RGBA,
                                               &why))
            << why;
        int differing = 0;
        // Counts every differing pixel but prints only the first five. At width 17, i = 68 is
        // pixel 17, reported as 0,1.
        for (std::size_t i = 0; i < ours.size(); i += 4)
            if (std::memcmp(&ours[i], &expected[i], 4) != 0 && differing++ < 5)
                ADD_FAILURE() << "pixel " << i / 4 % w << "," << i / 4 / w << ": ours " << int(ours[i]) << ","
                              << int(ours[i + 1]) << "," << int(ours[i + 2]) << "," << int(ours[i + 3]) << " cairo's "
                              << int(expected[i]) << "," << int(expected[i + 1]) << "," << int(expected[i + 2]) << ","
                              << int(expected[i + 3]);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PngWriterTest, RowsAreUnfiltered) {
    // Noise and gradients, where libpng's adaptive choice would pick Paeth and the others.
    std::vector<unsigned char> store;
    cairo_surface_t* surface = makeSurface(store, 64, 48, 64 * 4, [](int x, int y) {
        // Alpha runs from 128 to 255, and the colours are taken modulo alpha, so every pixel is a
        // valid premultiplied one.
        const uint32_t a = uint32_t(128 + (x * 37 + y * 11) % 128), n = uint32_t((x * x * 31 + y * 17) % a);
        return (a << 24) | (n << 16) | ((uint32_t(x + y) % a) << 8) | (uint32_t(y * 5) % a);
    });
    const std::string path = _dir + "/noise.png";
    ASSERT_TRUE(contentgen::writeRgbaPng(surface, path));
    cairo_surface_destroy(surface);

    const std::string png = readFile(path);
    const auto* p = reinterpret_cast<const unsigned char*>(png.data());
    // 33 bytes are the signature (8) and the whole header chunk (4 + 4 + 13 + 4), so the fixed
    // offsets below can be read.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(p[24], 8);  // bit depth
    EXPECT_EQ(p[25], 6);  // RGBA
    EXPECT_EQ(p[28], 0);  // not interlaced
    // A PNG may split its image data over several IDAT chunks; joined in order they form one zlib
    // stream.
    std::string idat;
    // A chunk is length, type, data and checksum, 12 bytes besides the data. The header chunk at 8
    // holds 13 bytes, so the next starts at 8 + 12 + 13 = 33.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian32(p + at);
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0) idat.append(png, at + 8, length);
        at += 12 + std::size_t(length);
    }
    // Each row starts with a byte naming its filter, so a row takes 1 + 256 = 257 bytes.
    const std::size_t rowBytes = 1 + 64 * 4;
    std::vector<unsigned char> raw(rowBytes * 48);
    // Passes the buffer's capacity in and the inflated size out; the check below makes sure the
    // image fills it exactly.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    // Filter type 0 is None: the row's bytes are stored as they are.
    for (int y = 0; y < 48; ++y) EXPECT_EQ(raw[std::size_t(y) * rowBytes], 0) << "row " << y;
}

TEST_F(PngWriterTest, FailsWithoutLeavingAFile) {
    struct Case {
        const char* name;
        cairo_format_t format;
        std::string path;
    };
    // The A8 case names a file in a folder that does exist, so only the surface's format can make
    // the writer refuse it.
    const Case cases[] = {
        {"a folder that does not exist", CAIRO_FORMAT_ARGB32, _dir + "/missing/out.png"},
        {"not ARGB32", CAIRO_FORMAT_A8, _dir + "/a8.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cairo_surface_t* surface = cairo_image_surface_create(c.format, 4, 4);
        EXPECT_FALSE(contentgen::writeRgbaPng(surface, c.path));
        cairo_surface_destroy(surface);
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

}  // namespace
