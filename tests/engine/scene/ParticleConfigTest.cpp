// Particle plist reading, including the embedded base64 gzip texture.
#include "engine/base/FileUtils.h"
#include "engine/scene/ParticleConfig.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ParticleConfigTest, ReadsGravityEmitterAndEmbeddedTexture) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::loadFromFile("engine/particle.plist", c));
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.mode, ParticleEmitterMode::Gravity);
    EXPECT_EQ(c.gravity, Vec2(0, -100));
    EXPECT_FLOAT_EQ(c.startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_EQ(c.endSize, 4);
    EXPECT_EQ(c.blend, BlendMode::Additive);
    ASSERT_TRUE(c.texture);  // textureFileName is missing, the embedded image is used
    EXPECT_EQ(c.texture->getPixelsWide(), 4);
    EXPECT_FALSE(c.texture->getEncodedData().empty());
}

TEST(ParticleConfigTest, BadInputsAreRefused) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    ParticleConfig c;
    EXPECT_FALSE(ParticleConfig::loadFromFile("engine/none.plist", c));
    EXPECT_FALSE(ParticleConfig::loadFromText("not xml", "x.plist", c));
    EXPECT_TRUE(decodeBase64Compressed("bm90IGd6aXA=").empty());  // "not gzip"
    // A pool size far too large is capped rather than allocated.
    ASSERT_TRUE(ParticleConfig::loadFromText(
        "<plist><dict><key>maxParticles</key><real>1e12</real></dict></plist>", "big.plist", c));
    EXPECT_EQ(c.maxParticles, ParticleConfig::kMaxParticlesCap);
}

}  // namespace
