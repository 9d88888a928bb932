// The sheets' PNG decoder: every row filter and chunk split gives the pixels back in both byte
// orders; other kinds of PNG are left to the general decoder; damaged files fail with a reason.
#include "engine/render/PngDecoder.h"
#include "tests/engine/support/PngWriter.h"

#include <gtest/gtest.h>

namespace {

using engine::PngDecoder;
using enginetest::TestPng;

// The starting image for the tests, with four bytes per pixel and the writer's defaults for the
// rest. Each test then changes just the fields it is about.
TestPng rgba(int width, int height) {
    TestPng image;
    image.width = width;
    image.height = height;
    image.pixels = enginetest::testPixels(width, height, 4);
    return image;
}

TEST(PngDecoder, EveryFilterAndChunkSplitGivesThePixelsBack) {
    struct Case {
        const char* name;
        // One filter type per row, so there are five entries for the five rows.
        std::vector<int> filters;
        int chunks;
    };
    // The uniform cases try one filter at a time. The mixed ones make a row's filter work from a
    // row above that was stored with a different one.
    const Case cases[] = {
        {"none", {0, 0, 0, 0, 0}, 1},   {"sub", {1, 1, 1, 1, 1}, 1},   {"up", {2, 2, 2, 2, 2}, 1},
        {"average", {3, 3, 3, 3, 3}, 1}, {"paeth", {4, 4, 4, 4, 4}, 1}, {"mixed", {4, 3, 2, 1, 0}, 1},
        {"mixed, three chunks", {1, 4, 0, 3, 2}, 3},
    };
    for (const Case& c : cases) {
        // Width and height differ, so an implementation that mixed them up would fail the size
        // checks.
        TestPng image = rgba(7, 5);
        image.filters = c.filters;
        image.idatChunks = c.chunks;
        const std::vector<uint8_t> png = enginetest::writePng(image);
        int w = 0, h = 0;
        ASSERT_TRUE(PngDecoder::accepts(png.data(), png.size(), w, h)) << c.name;
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 5);
        // Rows wider than the image: the decoder keeps to the pitch it is given.
        const int pitch = 7 * 4 + 8;
        // `swapped` is copied from the freshly filled `out`, so both buffers start as 0xEE and a
        // byte the decoder leaves alone can be recognised.
        std::vector<uint8_t> out(static_cast<std::size_t>(pitch) * 5, 0xEE), swapped(out);
        std::string why;
        ASSERT_TRUE(PngDecoder::decode(png.data(), png.size(), out.data(), pitch, PngDecoder::Order::RGBA, &why))
            << c.name << ": " << why;
        ASSERT_TRUE(PngDecoder::decode(png.data(), png.size(), swapped.data(), pitch, PngDecoder::Order::BGRA, &why))
            << c.name << ": " << why;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                // The source is packed at 28 bytes a row while the output uses the pitch of 36.
                // Pixel (2,1) is therefore at byte 36 of the source and byte 44 of the output.
                const uint8_t* want = &image.pixels[static_cast<std::size_t>((y * 7 + x) * 4)];
                const uint8_t* got = &out[static_cast<std::size_t>(y * pitch + x * 4)];
                const uint8_t* bgra = &swapped[static_cast<std::size_t>(y * pitch + x * 4)];
                ASSERT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(want, want + 4))
                    << c.name << " at " << x << "," << y;
                // BGRA swaps the first and third bytes; green and alpha stay where they are.
                ASSERT_EQ(std::vector<uint8_t>(bgra, bgra + 4), std::vector<uint8_t>({want[2], want[1], want[0], want[3]}))
                    << c.name << " at " << x << "," << y;
            }
        // Byte 28 is the first byte of padding after row 0.
        EXPECT_EQ(out[7 * 4], 0xEE) << "nothing written past the row";
    }
}

// Each PNG here departs from the accepted kind in one property. Both entry points are tried,
// because decode has to refuse such a file even when accepts was not asked first.
TEST(PngDecoder, LeavesOtherKindsOfPngToTheGeneralDecoder) {
    TestPng rgb = rgba(4, 4);
    rgb.colourType = 2;
    // Colour type 2 has no alpha, so the pixels are made again with three channels to match.
    rgb.pixels = enginetest::testPixels(4, 4, 3);
    TestPng deep = rgba(4, 4);
    deep.bitDepth = 16;
    TestPng interlaced = rgba(4, 4);
    interlaced.interlace = 1;
    const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const auto& [name, png] : {std::pair<const char*, std::vector<uint8_t>>{"RGB", enginetest::writePng(rgb)},
                                    {"16-bit", enginetest::writePng(deep)},
                                    {"interlaced", enginetest::writePng(interlaced)},
                                    {"not a PNG", notPng}}) {
        int w = 0, h = 0;
        EXPECT_FALSE(PngDecoder::accepts(png.data(), png.size(), w, h)) << name;
        std::vector<uint8_t> out(4 * 4 * 4);
        std::string why;
        EXPECT_FALSE(PngDecoder::decode(png.data(), png.size(), out.data(), 16, PngDecoder::Order::RGBA, &why)) << name;
        // A refusal must also fill in the reason, not just return false.
        EXPECT_FALSE(why.empty()) << name;
    }
}

TEST(PngDecoder, DamagedFilesFailWithAReason) {
    TestPng image = rgba(6, 4);
    // One filter for each of the four rows.
    image.filters = {0, 1, 2, 3};
    const std::vector<uint8_t> good = enginetest::writePng(image);
    TestPng badFilter = image;
    // PNG defines row filters 0 to 4, so 5 on the second row is the first value outside the range.
    badFilter.filters = {0, 5, 0, 0};
    std::vector<uint8_t> flipped = good;
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    flipped[good.size() / 2] ^= 0x5A;  // inside the compressed rows
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
        int pitch;
    };
    // A row takes 6 * 4 = 24 bytes, so a pitch of 20 is too short for it. The cut of 30 bytes goes
    // beyond the 12-byte IEND chunk and the 4-byte checksum before it.
    const Case cases[] = {
        {"cut in the pixel data", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size()) - 30), 24},
        {"a byte of the pixel data changed", flipped, 24},
        {"an unknown row filter", enginetest::writePng(badFilter), 24},
        {"rows shorter than the image", good, 20},
    };
    for (const Case& c : cases) {
        // Sized for four full rows of 24 bytes in every case, including the one that passes the
        // shorter pitch.
        std::vector<uint8_t> out(24 * 4);
        std::string why;
        EXPECT_FALSE(PngDecoder::decode(c.png.data(), c.png.size(), out.data(), c.pitch, PngDecoder::Order::RGBA, &why))
            << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

}  // namespace
