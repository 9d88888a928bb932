// The SDL renderer drawing offscreen: pixels checked at known points (sheet regions, rotated
// frames, opacity, clipping), and the PNG it writes.
#include "engine/base/FileUtils.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/support/EngineFixture.h"

#include <SDL.h>

#include <cstdio>
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace engine;

class SdlRendererTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
        // Half the design size: one pixel is two points each way.
        renderer = SdlRenderer::createOffscreen(384, 678);
        ASSERT_NE(renderer, nullptr);
        director()->setRenderer(renderer.get());
        director()->setClearColor(Color4B(0, 0, 0, 255));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        renderer.reset();
    }
    // The pixel that shows design point (x, y).
    Color4B at(float x, float y) const {
        return renderer->readPixel(static_cast<int>(x / 2), static_cast<int>((1356 - y) / 2));
    }
    Sprite* place(const char* frame, float x, float y, float scale) {
        Sprite* s = Sprite::create(frame);
        s->setPosition(x, y);
        s->setScale(scale);
        scene->addChild(s);
        return s;
    }
    // A 200-point square view at (100, 100) onto a green column three times its height.
    void addClippedGreenColumn() {
        auto* view = ui::ScrollView::create({200, 200});
        view->setPosition(100, 100);
        view->setContentSize({200, 600});
        scene->addChild(view);
        LayerColor* tall = LayerColor::create(Color4B(0, 255, 0, 255), 200, 600);
        tall->setIgnoreAnchorPointForPosition(true);
        view->addChild(tall);
    }
    std::unique_ptr<SdlRenderer> renderer;
};

void expectColor(const Color4B& actual, const Color4B& expected, const char* where, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255),
    kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255);

TEST_F(SdlRendererTest, PixelsAtKnownPoints) {
    // corners.png is 16 x 16: red top-left, green top-right, blue bottom-left, yellow bottom-right.
    place("corners.png", 200, 1000, 10);      // 160 x 160 points around (200, 1000)
    place("corners_rot.png", 550, 1000, 10);  // the same image stored turned on the sheet
    Sprite* half = place("white.png", 200, 400, 10);
    half->setOpacity(128);
    Sprite* tinted = place("white.png", 550, 400, 10);
    tinted->setColor(Color3B(0, 0, 255));
    frames(1);

    for (float cx : {200.f, 550.f}) {
        expectColor(at(cx - 40, 1040), kRed, "top-left");
        expectColor(at(cx + 40, 1040), kGreen, "top-right");
        expectColor(at(cx - 40, 960), kBlue, "bottom-left");
        expectColor(at(cx + 40, 960), kYellow, "bottom-right");
    }
    expectColor(at(200, 1100), kBlack, "outside the sprite");
    expectColor(at(200, 400), Color4B(128, 128, 128, 255), "half-opaque white over black", 3);
    expectColor(at(550, 400), kBlue, "tinted white");
}

TEST_F(SdlRendererTest, ScrollViewClipsItsContent) {
    addClippedGreenColumn();
    frames(1);
    expectColor(at(200, 200), kGreen, "inside the view");
    expectColor(at(200, 450), kBlack, "above the view: clipped");
    expectColor(at(50, 200), kBlack, "left of the view");
}

TEST_F(SdlRendererTest, WritesThePngItDrew) {
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), 384, 1356);
    layer->setIgnoreAnchorPointForPosition(true);
    scene->addChild(layer);
    frames(1);
    std::string file = ::testing::TempDir() + "gleamora_shot.png";
    ASSERT_TRUE(renderer->savePNG(file));
    const engine::ImageFunctions* img = engine::ImageLibrary::get();
    ASSERT_NE(img, nullptr);
    SDL_Surface* png = img->Load(file.c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(png);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 384);
    EXPECT_EQ(rgba->h, 678);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    expectColor(pixel(10, 300), kWhite, "left half white");
    expectColor(pixel(300, 300), kBlack, "right half black");
    SDL_FreeSurface(rgba);
    std::remove(file.c_str());
}

// The encoder is SDL_image's: without it no screenshot is written, none is left half made, and the
// message says why.
TEST_F(SdlRendererTest, WithoutTheImageLibraryNoScreenshotIsWritten) {
    frames(1);
    const std::string file = ::testing::TempDir() + "gleamora_shot_nolib.png";
    std::remove(file.c_str());
    engine::ImageLibrary::useSonameForTesting("libgleamora-no-such-image.so.0");
    ::testing::internal::CaptureStderr();
    const bool written = renderer->savePNG(file);
    const std::string said = ::testing::internal::GetCapturedStderr();
    engine::ImageLibrary::useSonameForTesting("");
    EXPECT_FALSE(written);
    EXPECT_FALSE(std::ifstream(file).good());
    EXPECT_NE(said.find("libSDL2_image-2.0.so.0 could not be loaded"), std::string::npos) << said;
}

// Upright untinted quads go through the copy call on the software renderer: the picture is the
// one the triangles draw, at fractional places and scales, flipped, faded and added.
TEST_F(SdlRendererTest, TheCopyCallDrawsWhatTheTrianglesDraw) {
    renderer->setCopyUprightQuads(true);
    place("corners.png", 203.3f, 1001.7f, 7.3f);
    place("corners.png", 520.6f, 980.2f, 4.55f)->setFlippedX(true);
    place("corners_rot.png", 380, 700, 6);
    Sprite* faded = place("corners.png", 200, 400, 9.1f);
    faded->setOpacity(100);
    faded->setFlippedY(true);
    Sprite* added = place("white.png", 560, 420, 5);
    added->setBlendMode(BlendMode::Additive);
    added->setOpacity(90);
    frames(1);
    auto triangles = SdlRenderer::createOffscreen(384, 678);
    triangles->setCopyUprightQuads(false);
    director()->setRenderer(triangles.get());
    frames(1);
    // Every pixel of the copy is the triangles' pixel there or close by: SDL's triangles sample
    // their texels about half a texel off (two pixels at this zoom), the copy where the quad says;
    // nothing moves further and no colour changes.
    auto close = [](const Color4B& a, const Color4B& b) {
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    };
    long differing = 0, unexplained = 0;
    for (int y = 0; y < 678; ++y)
        for (int x = 0; x < 384; ++x) {
            const Color4B copied = renderer->readPixel(x, y);
            if (close(copied, triangles->readPixel(x, y))) continue;
            ++differing;
            bool nearby = false;
            for (int dy = -3; dy <= 3 && !nearby; ++dy)
                for (int dx = -3; dx <= 3 && !nearby; ++dx) nearby = close(copied, triangles->readPixel(x + dx, y + dy));
            if (!nearby) ++unexplained;
        }
    EXPECT_EQ(unexplained, 0) << "pixels of the copy found nowhere near in the triangles' picture";
    EXPECT_LT(differing, 384 * 678 / 200) << "pixels a little over: edges only";
    director()->setRenderer(renderer.get());
}

// SDL's software renderer draws a one-coloured quad turned a quarter (a shadow laid on its side)
// as a copy of its own and leaves the quad's colour on the sheet's texture; sprites of that sheet
// copied in the frames after it must keep their own colours.
TEST_F(SdlRendererTest, ACopyAfterATurnedTintedQuadOfItsSheetKeepsItsColours) {
    EXPECT_TRUE(renderer->copiesUprightQuads()) << "the software renderer copies upright quads by default";
    const SpriteFrame* white = SpriteFrameCache::getInstance().getSpriteFrameByName("white.png");
    ASSERT_NE(white, nullptr);
    const Texture* sheet = white->getTexture();
    const float tw = static_cast<float>(sheet->getPixelsWide()), th = static_cast<float>(sheet->getPixelsHigh());
    const Rect& r = white->getRect();
    const float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw, v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
    // Corners bottom-left, bottom-right, top-right, top-left (design points, y up).
    auto quad = [&](const Vec2 (&corners)[4], const Color4B& colour, const Vec2 (&uv)[4]) {
        Quad q;
        q.texture = sheet;
        for (int i = 0; i < 4; ++i) q.vertices[i] = {corners[i], colour, uv[i]};
        return q;
    };
    const Vec2 upright[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    const struct {
        const char* name;
        Vec2 corners[4];
    } shadows[] = {
        {"turned a quarter left", {{300, 100}, {300, 300}, {100, 300}, {100, 100}}},
        {"turned a quarter right", {{100, 300}, {100, 100}, {300, 100}, {300, 300}}},
    };
    const Vec2 plate[4] = {{400, 800}, {600, 800}, {600, 1000}, {400, 1000}};
    for (const auto& shadow : shadows) {
        auto own = SdlRenderer::createOffscreen(384, 678);  // the sheet's texture starts clean
        ASSERT_NE(own, nullptr);
        for (int frame = 0; frame < 2; ++frame) {  // SDL leaves the colour when it draws its queue
            own->beginFrame(kBlack);
            own->drawQuad(quad(shadow.corners, Color4B(58, 58, 72, 150), upright));
            own->drawQuad(quad(plate, Color4B(255, 255, 255, 255), upright));
            own->drawQuad(quad({{650, 800}, {750, 800}, {750, 900}, {650, 900}}, Color4B(255, 255, 255, 128), upright));
            own->endFrame();
        }
        expectColor(own->readPixel(250, 220), kWhite, shadow.name);
        expectColor(own->readPixel(350, 250), Color4B(128, 128, 128, 255), shadow.name, 3);
        expectColor(own->readPixel(100, 600), Color4B(34, 34, 42, 255), shadow.name, 3);  // the shadow itself, over black
    }
}

// A sprite turned a quarter is an upright rectangle on the screen with its image turned inside:
// the software renderer must draw the image turned (the target bar's gauge track is one), not
// stretched upright into the rectangle.
TEST_F(SdlRendererTest, ASpriteTurnedAQuarterShowsItsImageTurned) {
    for (const bool copies : {true, false}) {
        renderer->setCopyUprightQuads(copies);
        scene->removeAllChildren();
        // corners.png: red top-left, green top-right, blue bottom-left, yellow bottom-right;
        // stretched to 240 x 120 points before it turns, so the turned one is 120 wide, 240 tall.
        const struct {
            float rotation;
            Color4B tint;
            Vec2 at;
        } sprites[] = {{90, kWhite, {200, 1000}}, {-90, kWhite, {550, 1000}},
                       {90, Color4B(255, 255, 0, 255), {200, 400}}, {-90, Color4B(255, 255, 255, 160), {550, 400}}};
        for (const auto& s : sprites) {
            Sprite* turned = place("corners.png", s.at.x, s.at.y, 1);
            turned->setScale(15, 7.5f);
            turned->setRotation(s.rotation);
            turned->setColor(Color3B(s.tint.r, s.tint.g, s.tint.b));
            turned->setOpacity(s.tint.a);
        }
        frames(1);
        for (const auto& s : sprites) {
            SCOPED_TRACE(std::to_string(s.rotation) + (copies ? " copies on" : " triangles only"));
            // Turned clockwise (90) the top-left corner goes to the top-right, and so on.
            const bool clockwise = s.rotation > 0;
            const Color4B topLeft = clockwise ? kBlue : kGreen, topRight = clockwise ? kRed : kYellow;
            const Color4B bottomLeft = clockwise ? kYellow : kRed, bottomRight = clockwise ? kGreen : kBlue;
            auto tinted = [&](const Color4B& c) {
                const int a = s.tint.a;
                return Color4B(static_cast<std::uint8_t>(c.r * s.tint.r / 255 * a / 255),
                               static_cast<std::uint8_t>(c.g * s.tint.g / 255 * a / 255),
                               static_cast<std::uint8_t>(c.b * s.tint.b / 255 * a / 255), 255);
            };
            expectColor(at(s.at.x - 40, s.at.y + 90), tinted(topLeft), "top-left", 4);
            expectColor(at(s.at.x + 40, s.at.y + 90), tinted(topRight), "top-right", 4);
            expectColor(at(s.at.x - 40, s.at.y - 90), tinted(bottomLeft), "bottom-left", 4);
            expectColor(at(s.at.x + 40, s.at.y - 90), tinted(bottomRight), "bottom-right", 4);
            expectColor(at(s.at.x + 90, s.at.y), kBlack, "beside it: the turned sprite is 120 wide");
        }
    }
}

TEST_F(SdlRendererTest, TexturesDecodeOnlyWhenDrawn) {
    Sprite* sprite = place("corners.png", 100, 100, 1);
    sprite->setVisible(false);
    frames(2);
    EXPECT_EQ(renderer->decodedTextureCount(), 0u);
    sprite->setVisible(true);
    frames(1);
    EXPECT_EQ(renderer->decodedTextureCount(), 1u);
}

// A blended quad with no opacity anywhere is left out; one that replaces what is under it, or
// shows at any corner, is drawn.
TEST(SdlRendererInvisibleQuads, OnlyFullyTransparentBlendedQuadsAreLeftOut) {
    struct Case {
        BlendMode blend;
        uint8_t alphas[4];
        bool invisible;
    };
    const Case cases[] = {
        {BlendMode::Alpha, {0, 0, 0, 0}, true},
        {BlendMode::Additive, {0, 0, 0, 0}, true},
        {BlendMode::None, {0, 0, 0, 0}, false},
        {BlendMode::Alpha, {0, 0, 1, 0}, false},
        {BlendMode::Additive, {0, 0, 0, 255}, false},
    };
    for (const Case& c : cases) {
        Quad quad;
        quad.blend = c.blend;
        for (int i = 0; i < 4; ++i) quad.vertices[i].color = Color4B(255, 255, 255, c.alphas[i]);
        EXPECT_EQ(SdlRenderer::isInvisible(quad), c.invisible)
            << "blend " << static_cast<int>(c.blend) << ", alphas " << +c.alphas[0] << " " << +c.alphas[1] << " "
            << +c.alphas[2] << " " << +c.alphas[3];
    }
}

TEST_F(SdlRendererTest, TransparentSpritesChangeNothingUnlessTheyReplace) {
    director()->setClearColor(Color4B(40, 80, 120, 255));
    const std::pair<BlendMode, Color4B> kinds[] = {
        {BlendMode::Alpha, Color4B(40, 80, 120, 255)},
        {BlendMode::Additive, Color4B(40, 80, 120, 255)},
        {BlendMode::None, kWhite},  // its colour goes in as it is, alpha and all
    };
    float x = 150;
    for (const auto& [blend, expected] : kinds) {
        Sprite* sprite = place("white.png", x, 600, 5);
        sprite->setBlendMode(blend);
        sprite->setOpacity(0);
        x += 200;
    }
    frames(1);
    x = 150;
    for (const auto& [blend, expected] : kinds) {
        expectColor(at(x, 600), expected, ("blend " + std::to_string(static_cast<int>(blend))).c_str());
        x += 200;
    }
}

}  // namespace

namespace {

// Every pixel of two offscreen renderers' outputs, as a count of those that differ by more than a
// level or two of filtering and blending.
int differingPixels(const SdlRenderer& a, const SdlRenderer& b) {
    int differ = 0;
    for (int y = 0; y < a.getOutputHeight(); ++y)
        for (int x = 0; x < a.getOutputWidth(); ++x) {
            const Color4B p = a.readPixel(x, y), q = b.readPixel(x, y);
            if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) ++differ;
        }
    return differ;
}

}  // namespace

// The window keeps its last picture while nothing would look different: the same quads skip the
// frame, a drift under half a pixel too; a part that moved is drawn again alone into the kept
// picture, which must then show what drawing the whole frame shows.
TEST_F(SdlRendererTest, UnchangedFramesAreSkippedAndMovedPartsDrawnAlone) {
    renderer->setSkipsUnchangedFrames(true);
    auto whole = SdlRenderer::createOffscreen(384, 678);
    ASSERT_NE(whole, nullptr);
    LayerColor* backdrop = LayerColor::create(Color4B(40, 60, 90, 255), 600, 1356);  // the mover crosses its edge
    backdrop->setIgnoreAnchorPointForPosition(true);
    scene->addChild(backdrop);
    place("corners.png", 200, 1000, 10);
    Sprite* moving = place("corners.png", 550, 400, 4);
    moving->setRotation(20);
    auto same = [&](const char* when) {
        director()->setRenderer(whole.get());
        frames(1);
        director()->setRenderer(renderer.get());
        EXPECT_EQ(differingPixels(*renderer, *whole), 0) << when;
    };

    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), 1u);
    frames(3);
    EXPECT_EQ(renderer->framesDrawn(), 1u) << "nothing changed";
    EXPECT_EQ(renderer->framesSkipped(), 3u);

    moving->setPositionX(550.4f);  // 0.2 pixels: still where the picture shows it
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), 1u) << "under half a pixel";
    moving->setPositionX(551.2f);  // 0.6 pixels from where it was drawn
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), 2u) << "the drift adds up to more than half a pixel";

    for (float x : {570.f, 600.f, 640.f}) {
        moving->setPositionX(x);
        moving->setRotation(x / 10);
        frames(1);
        same("after a move drawn alone");
    }
    moving->setOpacity(100);
    frames(1);
    same("after a fade drawn alone");
    Sprite* added = place("white.png", 300, 300, 2);
    frames(1);
    same("after a sprite was added");
    added->removeFromParent();
    frames(1);
    same("after it went");

    const std::size_t drawn = renderer->framesDrawn();
    renderer->redrawNextFrame();
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1) << "a forced frame is drawn though nothing changed";
    renderer->setFrame(0, 0, 384, 678);
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 2) << "a new frame rectangle draws anew";
}

// At rest, a small change (an idle animation) is drawn every fourth frame and shows what drawing
// the whole frame shows; after input, or while something large moves, every change is drawn.
TEST_F(SdlRendererTest, AtRestSmallChangesAreDrawnAtTheIdleRate) {
    renderer->setSkipsUnchangedFrames(true);
    renderer->setIdleDrawInterval(4);
    auto whole = SdlRenderer::createOffscreen(384, 678);
    ASSERT_NE(whole, nullptr);
    LayerColor* backdrop = LayerColor::create(Color4B(40, 60, 90, 255), 768, 1356);
    backdrop->setIgnoreAnchorPointForPosition(true);
    scene->addChild(backdrop);
    Sprite* bobbing = place("corners.png", 300, 700, 4);
    frames(SdlRenderer::kLivelyFrames + 1);  // the first picture counts as a large change
    std::size_t drawn = renderer->framesDrawn();
    auto bob = [&](int count) {
        for (int i = 0; i < count; ++i) {
            bobbing->setPositionY(bobbing->getPositionY() + 3);
            frames(1);
        }
    };
    bob(8);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 2) << "at rest, every fourth frame";
    bob(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 3);
    director()->setRenderer(whole.get());
    frames(1);
    director()->setRenderer(renderer.get());
    EXPECT_EQ(differingPixels(*renderer, *whole), 0) << "a picture drawn at the idle rate";

    drawn = renderer->framesDrawn();
    renderer->noteActivity();
    bob(3);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 3) << "after input, every frame";

    frames(SdlRenderer::kLivelyFrames);
    drawn = renderer->framesDrawn();
    Sprite* big = place("white.png", 384, 678, 60);  // covers the frame: a large change
    frames(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1) << "a large change at once";
    big->setOpacity(120);
    bob(3);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 4) << "and what follows it";
}

// A sprite born before a clipped view and one moved after it: the part drawn again holds both,
// and the picture is what drawing the whole frame shows.
TEST_F(SdlRendererTest, APartDrawnAgainAcrossAClipShowsTheWholeFrame) {
    renderer->setSkipsUnchangedFrames(true);
    auto whole = SdlRenderer::createOffscreen(384, 678);
    ASSERT_NE(whole, nullptr);
    LayerColor* backdrop = LayerColor::create(Color4B(40, 60, 90, 255), 768, 1356);
    backdrop->setIgnoreAnchorPointForPosition(true);
    scene->addChild(backdrop);
    Node* before = Node::create();
    scene->addChild(before);
    addClippedGreenColumn();
    Sprite* after = place("corners.png", 500, 900, 4);
    frames(1);
    const std::size_t drawn = renderer->framesDrawn();
    for (float y : {910.f, 930.f}) {
        Sprite* born = Sprite::create("white.png");
        born->setPosition(y - 500, 1100);
        before->addChild(born);
        after->setPositionY(y);
        frames(1);
        director()->setRenderer(whole.get());
        frames(1);
        director()->setRenderer(renderer.get());
        EXPECT_EQ(differingPixels(*renderer, *whole), 0) << "at " << y;
    }
    EXPECT_EQ(renderer->framesDrawn(), drawn + 2);
}
