// A sprite keeps the name of the picture it shows, so a tool can tell which of two pictures a
// swapped sprite shows now.
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/support/EngineFixture.h"

#include <functional>
#include <string>

namespace {

using namespace engine;

// Checks getSpriteFrameName() against one sprite whose picture is changed in several ways. SetUp
// loads the sheet, so its frames can be found by name. The case then runs a table of steps in
// order on that sprite, each starting from the state the last one left. A name that resolves to a
// sheet frame or an image file is kept; an unknown name, a frame object or a texture clears it.
class SpriteName : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
    }
};

TEST_F(SpriteName, TheNameFollowsEachFrameSetByNameAndOnlyThose) {
    Sprite* sprite = Sprite::create("red.png");
    EXPECT_EQ(sprite->getSpriteFrameName(), "red.png");
    // The order of the steps matters: an empty result proves something just after a step that left
    // a name, as "engine/corners.png" does before "no_such_frame.png".
    const struct {
        const char* what;
        std::function<void()> set;
        std::string name;
    } steps[] = {
        {"a frame of the sheet", [&] { sprite->setSpriteFrame("white.png"); }, "white.png"},
        {"an image file", [&] { sprite->setSpriteFrame("engine/corners.png"); }, "engine/corners.png"},
        {"a name that is neither", [&] { sprite->setSpriteFrame("no_such_frame.png"); }, ""},
        {"the sheet's frame again", [&] { sprite->setSpriteFrame("blue_trim.png"); }, "blue_trim.png"},
        {"a frame given as such",
         [&] { sprite->setSpriteFrame(SpriteFrameCache::getInstance().findSpriteFrame("red.png")); }, ""},
        {"by name once more", [&] { sprite->setSpriteFrame("red.png"); }, "red.png"},
        {"a texture", [&] { sprite->setTexture(TextureCache::getInstance().addImage("engine/sheet.png")); }, ""},
    };
    for (const auto& step : steps) {
        step.set();
        // step.what is printed on a failure, since the line number is the same for each step.
        EXPECT_EQ(sprite->getSpriteFrameName(), step.name) << step.what;
    }
    EXPECT_EQ(Sprite::create()->getSpriteFrameName(), "") << "a sprite made empty";
}

}  // namespace
