// Fuzz target: a property list read as a value tree, as a particle file and as a sprite sheet; and
// whatever is read in place must be what the full parser reads.
#include "engine/base/Ref.h"
#include "engine/base/internal/PropertyList.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <string>

namespace {

// Dictionaries compare by key (each names a key once), arrays in order, leaves by kind and text.
bool sameNodes(const engine::PlistNodes& a, size_t i, const engine::PlistNodes& b, size_t j) {
    using Kind = engine::PlistValue::Kind;
    if (a[i].kind != b[j].kind) return false;
    if (a[i].kind != Kind::Dict && a[i].kind != Kind::Array) return a[i].text == b[j].text;
    size_t x = i + 1, y = j + 1;
    for (; x < a[i].end && y < b[j].end; x = a[x].end, y = b[y].end) {
        size_t other = a[i].kind == Kind::Dict ? b.find(j, a[x].key) : y;
        if (other == engine::PlistNodes::npos || !sameNodes(a, x, b, other)) return false;
    }
    return x == a[i].end && y == b[j].end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue value;
    std::string error;
    engine::PlistNodes inPlace;
    const bool readInPlace = inPlace.read(text);
    if (!engine::PlistValue::parse(text, value, error)) {
        if (readInPlace) std::abort();  // read in place what the full parser refuses
        return 0;
    }
    if (readInPlace) {
        engine::PlistNodes parsed;
        parsed.assign(value);
        if (!sameNodes(inPlace, 0, parsed, 0)) std::abort();
    }
    (void)value["frames"]["a.png"]["frame"].asString();
    (void)engine::parseBraceRect(value["metadata"]["size"].asString());
    engine::ParticleConfig config;
    engine::ParticleConfig::loadFromText(text, "fuzz.plist", config);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithData(text, "fuzz.plist", "fuzz.png");
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
