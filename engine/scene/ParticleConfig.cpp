// Particle plist reading, including textures embedded as base64 gzip data.
#include "engine/scene/ParticleConfig.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/internal/PropertyList.h"
#include "engine/render/TextureCache.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Turns particle plist text into ParticleConfig values and keeps the parsed result under the file
// name. loadFromFile answers from a map shared by its calls; otherwise it reads the text and hands
// it to loadFromText, which fills a local config and then looks for a texture. An image file is
// tried first, then the data embedded in the plist, which passes through decodeBase64 and
// inflateAny before the texture cache gets the bytes. A failed load leaves the caller's config as
// it was.
std::vector<uint8_t> decodeBase64(const std::string& in) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : in) {
        if (c == '=') break;
        int v = value(c);
        if (v < 0) continue;  // whitespace and line breaks inside <string>
        // Older bits run off the top of the 32-bit word, which loses nothing because at most six
        // are still waiting. "TWFu" starts with the values 19 and 22: after both, bits is 1238 and
        // count is 12, so 1238 >> 4 gives 77, the byte 'M', and four bits wait.
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>((bits >> count) & 0xFF));
        }
    }
    return out;
}

// All or nothing: the result is the whole unpacked stream or an empty vector, so callers need only
// test for empty.
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out;
    if (in.empty()) return out;
    // Zeroing leaves the allocator hooks null, which makes zlib use its own.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return out;  // 32: accept zlib or gzip headers
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    uint8_t buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buffer;
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Z_STREAM_END has to pass, since that last call may still have written bytes. Input that
        // stops too early ends the loop here, because inflate reports Z_BUF_ERROR once it can make
        // no progress.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        // A few kilobytes of deflate can unpack to gigabytes: an embedded image is a PNG file,
        // which is never larger than a content file.
        if (out.size() + (sizeof buffer - zs.avail_out) > FileUtils::kMaxFileBytes) {
            // Any code other than Z_STREAM_END makes the check after the loop drop what was
            // unpacked so far.
            rc = Z_BUF_ERROR;
            break;
        }
        out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) out.clear();
    return out;
}

Color4F colorOf(const PlistValue& d, const std::string& prefix) {
    return {d[prefix + "Red"].asFloat(), d[prefix + "Green"].asFloat(), d[prefix + "Blue"].asFloat(),
            d[prefix + "Alpha"].asFloat()};
}

}  // namespace

std::vector<uint8_t> decodeBase64Compressed(const std::string& base64) {
    return inflateAny(decodeBase64(base64));
}

namespace {
// Every file read once: an effect that bursts a hundred times a level copies its settings from
// here. Keyed on the name and the search generation, so other search paths read again.
struct ParsedParticles {
    unsigned long generation = 0;
    std::unordered_map<std::string, ParticleConfig> configs;
};
ParsedParticles& parsedParticles() {
    static ParsedParticles parsed;
    return parsed;
}
}  // namespace

bool ParticleConfig::loadFromFile(const std::string& name, ParticleConfig& out) {
    FileUtils& files = FileUtils::getInstance();
    ParsedParticles& parsed = parsedParticles();
    // A new generation empties the whole map, since any name may now lead to a different file.
    if (parsed.generation != files.getSearchGeneration()) {
        parsed.configs.clear();
        parsed.generation = files.getSearchGeneration();
    }
    if (auto it = parsed.configs.find(name); it != parsed.configs.end()) {
        out = it->second;
        return true;
    }
    if (files.fullPathForFilename(name).empty()) {
        logOnce("particle:" + name, "particle file \"%s\" not found", name.c_str());
        return false;
    }
    if (!loadFromText(files.getStringFromFile(name), name, out)) return false;
    // Only successes are stored, so a name that failed is tried again on the next call. The stored
    // config also holds a reference to its texture until the map is cleared.
    parsed.configs[name] = out;
    return true;
}

// Emitters work on their own copies, so this affects only later loads, which parse their files
// again.
void ParticleConfig::purgeCache() { parsedParticles().configs.clear(); }

bool ParticleConfig::loadFromText(const std::string& text, const std::string& path, ParticleConfig& out) {
    PlistValue d;
    std::string error;
    if (!PlistValue::parse(text, d, error) || !d.isDict()) {
        log("particle file \"%s\": %s", path.c_str(), error.empty() ? "not a dictionary" : error.c_str());
        return false;
    }
    ParticleConfig c;
    c.maxParticles = std::max(0, d["maxParticles"].asInt());
    if (c.maxParticles > kMaxParticlesCap) {
        // Logged before the assignment below so that the message shows the file's own number:
        // 25000 is reported, then becomes 10000.
        log("particle file \"%s\": maxParticles %d capped at %d", path.c_str(), c.maxParticles, kMaxParticlesCap);
        c.maxParticles = kMaxParticlesCap;
    }
    c.duration = d["duration"].asFloat(-1);
    // ParticleSystem::setConfig divides maxParticles by life to get the emission rate, so a file
    // with 500 particles and no lifespan emits 500 a second.
    c.life = d["particleLifespan"].asFloat(1);
    c.lifeVar = d["particleLifespanVariance"].asFloat();
    c.angle = d["angle"].asFloat();
    c.angleVar = d["angleVariance"].asFloat();
    c.sourcePositionVar = {d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat()};
    c.startColor = colorOf(d, "startColor");
    c.startColorVar = colorOf(d, "startColorVariance");
    c.endColor = colorOf(d, "finishColor");
    c.endColorVar = colorOf(d, "finishColorVariance");
    c.startSize = d["startParticleSize"].asFloat();
    c.startSizeVar = d["startParticleSizeVariance"].asFloat();
    // Stays -1 when the key is absent; ParticleSystem::fill works out a size change only for an
    // endSize of 0 or more, so such particles keep their starting size.
    c.endSize = d["finishParticleSize"].asFloat(-1);
    c.endSizeVar = d["finishParticleSizeVariance"].asFloat();
    c.startSpin = d["rotationStart"].asFloat();
    c.startSpinVar = d["rotationStartVariance"].asFloat();
    c.endSpin = d["rotationEnd"].asFloat();
    c.endSpinVar = d["rotationEndVariance"].asFloat();
    c.mode = d["emitterType"].asInt() == 1 ? ParticleEmitterMode::Radius : ParticleEmitterMode::Gravity;
    c.gravity = {d["gravityx"].asFloat(), d["gravityy"].asFloat()};
    c.speed = d["speed"].asFloat();
    c.speedVar = d["speedVariance"].asFloat();
    c.radialAccel = d["radialAcceleration"].asFloat();
    c.radialAccelVar = d["radialAccelVariance"].asFloat();
    c.tangentialAccel = d["tangentialAcceleration"].asFloat();
    c.tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    c.rotationIsDir = d["rotationIsDir"].asBool();
    // The plist's maximum radius is where a particle starts and its minimum is where it ends, so
    // radius mode normally moves particles inwards.
    c.startRadius = d["maxRadius"].asFloat();
    c.startRadiusVar = d["maxRadiusVariance"].asFloat();
    c.endRadius = d["minRadius"].asFloat();
    c.endRadiusVar = d["minRadiusVariance"].asFloat();
    c.rotatePerSecond = d["rotatePerSecond"].asFloat();
    c.rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    int src = d["blendFuncSource"].asInt(770), dst = d["blendFuncDestination"].asInt(771);
    // A destination of 1 is additive whatever the source is, and only the pair 1, 0 turns blending
    // off. Every other pair, including the defaults 770, 771, becomes Alpha.
    c.blend = dst == 1 ? BlendMode::Additive : (src == 1 && dst == 0 ? BlendMode::None : BlendMode::Alpha);
    int type = d["positionType"].asInt(0);
    c.positionType = type == 1 ? ParticlePositionType::Relative
                     : type == 2 ? ParticlePositionType::Grouped
                                 : ParticlePositionType::Free;

    auto slash = path.find_last_of('/');
    // Keeps the slash so that a name can be appended directly: "fx/fire.plist" gives "fx/", and a
    // path without a slash gives an empty folder.
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string textureName = d["textureFileName"].asString();
    TextureCache& textures = TextureCache::getInstance();
    // An image beside the plist wins over one of the same name found through the search paths.
    if (!textureName.empty() && FileUtils::getInstance().isFileExist(folder + textureName))
        c.texture = textures.addImage(folder + textureName);
    else if (!textureName.empty() && FileUtils::getInstance().isFileExist(textureName))
        c.texture = textures.addImage(textureName);
    if (!c.texture && d.has("textureImageData")) {
        // The key is built from the plist's path, not from textureFileName, so two plists naming
        // the same image but embedding different data do not share a texture.
        std::string key = path + "#textureImageData";
        // Asked before decoding, so a texture still in the cache saves the base64 and inflate
        // work.
        c.texture = textures.getTextureForKey(key);
        if (!c.texture) {
            std::vector<uint8_t> bytes = decodeBase64Compressed(d["textureImageData"].asString());
            if (bytes.empty())
                logOnce("particle-data:" + path, "particle file \"%s\": textureImageData does not decode",
                        path.c_str());
            else
                c.texture = textures.addImageFromData(key, std::move(bytes));
        }
    }
    // Embedded data that fails has already been reported above, so this message is only for plists
    // without any.
    if (!c.texture && !textureName.empty() && !d.has("textureImageData"))
        logOnce("particle-texture:" + path, "particle file \"%s\": texture \"%s\" not found", path.c_str(),
                textureName.c_str());
    out = std::move(c);
    return true;
}

}  // namespace engine
