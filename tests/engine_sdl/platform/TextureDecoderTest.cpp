// The decode workers: what is asked for goes first, the rest waits for the first frame, a frame
// decodes what it needs itself, and other PNGs and damaged ones take the general path.
#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/platform/sdl/internal/TextureDecoder.h"
#include "engine/render/Texture.h"
#include "tests/engine/support/PngWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace engine;

// PNG colour type 6 stores four channels a pixel (RGBA) and type 2 three (RGB), so the pixel data
// has to follow the type; every type other than 6 gets three channels here.
RefPtr<Texture> texture(const std::string& key, int width, int colourType = 6) {
    enginetest::TestPng image;
    image.width = width;
    image.height = 3;
    image.colourType = colourType;
    image.pixels = enginetest::testPixels(width, 3, colourType == 6 ? 4 : 3);
    // PNG filter types Paeth, Sub and Up, one entry for each of the three rows.
    image.filters = {4, 1, 2};
    return Texture::createWithData(key, enginetest::writePng(image));
}

// Waits (a bounded while) until `id` is among the finished surfaces, which are all collected.
bool finishes(TextureDecoder& decoder, uint64_t id, std::vector<TextureDecoder::Done>& done) {
    // 2000 polls with a 1 ms sleep give the workers at least two seconds, so a texture that never
    // finishes fails the test instead of hanging it.
    for (int i = 0; i < 2000; ++i) {
        for (TextureDecoder::Done& d : decoder.takeFinished()) done.push_back(d);
        // The whole list is searched, not just the new arrivals, because an earlier call may
        // already have collected this id while waiting for another.
        for (const TextureDecoder::Done& d : done)
            if (d.id == id) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The first pixel's bytes in memory.
std::vector<uint8_t> firstPixel(SDL_Surface* surface) {
    const auto* p = static_cast<const uint8_t*>(surface->pixels);
    return {p[0], p[1], p[2], p[3]};
}

// The one texture flagged as wanted is added last, so it can finish only if the workers pass over
// the two queued before it.
TEST(TextureDecoder, WantedTexturesGoFirstAndTheRestWaitForOpenAll) {
    TextureDecoder decoder(SDL_PIXELFORMAT_RGBA32);
    RefPtr<Texture> later = texture("later", 5), wanted = texture("wanted", 6), askedFor = texture("asked", 7);
    decoder.add(later.get(), false);
    decoder.add(askedFor.get(), false);
    decoder.add(wanted.get(), true);
    std::vector<TextureDecoder::Done> done;
    ASSERT_TRUE(finishes(decoder, wanted->getId(), done));
    // Raises a texture already queued as not wanted, which lets a worker take it while openAll is
    // still to come.
    decoder.want(askedFor->getId());
    ASSERT_TRUE(finishes(decoder, askedFor->getId(), done));
    // Absence can't be waited for, so the workers get 20 ms to take the third texture wrongly; the
    // drain below then makes such a mistake show in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (TextureDecoder::Done& d : decoder.takeFinished()) done.push_back(d);
    EXPECT_EQ(done.size(), 2u) << "a texture nobody asked for waits for openAll";
    EXPECT_TRUE(decoder.has(later->getId()));
    decoder.openAll();
    ASSERT_TRUE(finishes(decoder, later->getId(), done));
    // The surfaces handed over belong to the test, which frees each one.
    for (TextureDecoder::Done& d : done) {
        ASSERT_NE(d.surface, nullptr) << d.path << ": " << d.why;
        EXPECT_EQ(d.surface->h, 3);
        SDL_FreeSurface(d.surface);
    }
    EXPECT_TRUE(decoder.empty());
}

TEST(TextureDecoder, AFrameDecodesWhatItNeedsItself) {
    TextureDecoder decoder(SDL_PIXELFORMAT_BGRA32);
    RefPtr<Texture> queued = texture("queued", 4);
    decoder.add(queued.get(), false);  // no worker takes it before openAll
    std::string why;
    SDL_Surface* surface = decoder.take(queued->getId(), why);
    ASSERT_NE(surface, nullptr) << why;
    EXPECT_EQ(surface->w, 4);
    EXPECT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_BGRA32));
    const std::vector<uint8_t> rgba = enginetest::testPixels(4, 3, 4);
    // BGRA32 names the byte order in memory on any endianness, so an RGBA pixel 10, 20, 30, 40
    // must be stored as 30, 20, 10, 40.
    EXPECT_EQ(firstPixel(surface), std::vector<uint8_t>({rgba[2], rgba[1], rgba[0], rgba[3]}));
    SDL_FreeSurface(surface);
    // Taking a texture also removes it from the decoder, so a second take of the same id returns
    // null.
    EXPECT_FALSE(decoder.has(queued->getId()));
    EXPECT_EQ(decoder.take(queued->getId(), why), nullptr);
}

TEST(TextureDecoder, OtherPngsTakeTheGeneralPathAndDamagedOnesSayWhy) {
    RefPtr<Texture> rgb = texture("rgb", 5, 2);
    std::string why;
    SDL_Surface* surface = TextureDecoder::decode(*rgb, SDL_PIXELFORMAT_RGBA32, why);
    ASSERT_NE(surface, nullptr) << why;
    const std::vector<uint8_t> pixels = enginetest::testPixels(5, 3, 3);
    // The source has no alpha channel, so the decoded pixel must be filled in as opaque.
    EXPECT_EQ(firstPixel(surface), std::vector<uint8_t>({pixels[0], pixels[1], pixels[2], 255}));
    SDL_FreeSurface(surface);

    enginetest::TestPng image;
    image.width = 4;
    image.height = 3;
    image.pixels = enginetest::testPixels(4, 3, 4);
    std::vector<uint8_t> png = enginetest::writePng(image);
    // IEND takes 12 bytes (length, type, checksum), so the other 8 come off the chunk before it:
    // its 4-byte checksum and the last 4 bytes of its data.
    png.resize(png.size() - 20);  // the end of the pixel data and IEND gone
    RefPtr<Texture> cut = Texture::createWithData("cut", png);
    // Creating the texture succeeds even with cut data; the damage shows only when it is decoded.
    ASSERT_NE(cut.get(), nullptr);
    why.clear();
    EXPECT_EQ(TextureDecoder::decode(*cut, SDL_PIXELFORMAT_RGBA32, why), nullptr);
    EXPECT_FALSE(why.empty());
}

// Without SDL_image the sheets' own PNGs still decode; any other picture fails with the reason,
// and the missing library is said once however many pictures need it.
TEST(TextureDecoder, WithoutTheImageLibraryOnlyTheSheetsOwnPngsDecode) {
    ImageLibrary::useSonameForTesting("libgleamora-no-such-image.so.0");
    ::testing::internal::CaptureStderr();
    RefPtr<Texture> sheet = texture("sheet", 4);
    RefPtr<Texture> rgb = texture("rgb-no-lib", 5, 2);
    std::string why;
    SDL_Surface* decoded = TextureDecoder::decode(*sheet, SDL_PIXELFORMAT_RGBA32, why);
    SDL_Surface* first = TextureDecoder::decode(*rgb, SDL_PIXELFORMAT_RGBA32, why);
    // A separate string keeps the second failure's reason apart, so it can be compared with the
    // first.
    std::string again;
    SDL_Surface* second = TextureDecoder::decode(*rgb, SDL_PIXELFORMAT_RGBA32, again);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ImageLibrary::useSonameForTesting("");
    EXPECT_NE(decoded, nullptr);
    if (decoded) SDL_FreeSurface(decoded);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    // The reason names the usual library, while the line on stderr names the one set for this
    // test.
    EXPECT_NE(why.find("libSDL2_image-2.0.so.0 could not be loaded"), std::string::npos) << why;
    EXPECT_EQ(again, why);
    const std::string line = "cannot load libgleamora-no-such-image.so.0";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // Searching from the front and from the back meets at the same position only if the line
    // occurs once; the check above rules out both finding nothing.
    EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once:\n" << said;
}

}  // namespace
