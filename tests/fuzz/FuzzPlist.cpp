// Fuzz target: a property list read as a value tree, as a particle file and as a sprite sheet.
#include "engine/core/PropertyList.h"
#include "engine/core/Ref.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue value;
    std::string error;
    if (!engine::PlistValue::parse(text, value, error)) return 0;
    (void)value["frames"]["a.png"]["frame"].asString();
    (void)engine::parseBraceRect(value["metadata"]["size"].asString());
    engine::ParticleConfig config;
    engine::ParticleConfig::loadFromText(text, "fuzz.plist", config);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithData(text, "fuzz.plist", "fuzz.png");
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
