// The settings of a particle emitter, read from the common particle property-list format.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>

namespace engine {

/// Where emitted particles live when the emitter moves: free particles stay where they were
/// emitted in the world, relative ones follow the emitter's own moves but not its parent's,
/// grouped ones move with the emitter.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };
enum class ParticleEmitterMode { Gravity = 0, Radius = 1 };

struct ParticleConfig {
    /// More particles than this in one emitter is taken for a mistake in the file and capped.
    static constexpr int kMaxParticlesCap = 10000;
    int maxParticles = 0;
    float duration = -1;  ///< seconds; -1 emits forever
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  ///< degrees, y up
    Vec2 sourcePositionVar;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0, endSize = -1, endSizeVar = 0;  ///< endSize -1: as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    ParticleEmitterMode mode = ParticleEmitterMode::Gravity;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendMode blend = BlendMode::Alpha;
    ParticlePositionType positionType = ParticlePositionType::Free;
    RefPtr<Texture> texture;

    /// Reads the file `name` (parsed once, then copied); false with a message when it is missing
    /// or is not a particle plist.
    /// A texture that neither loads from textureFileName nor decodes from textureImageData leaves
    /// `texture` empty: the particles are then drawn as plain squares.
    static bool loadFromFile(const std::string& name, ParticleConfig& out);
    /// Same, from the text; `path` places textureFileName and names the file in messages.
    static bool loadFromText(const std::string& text, const std::string& path, ParticleConfig& out);
    /// Forgets the files read (tests that rewrite a file; content reloads).
    static void purgeCache();
};

/// Decodes base64 then inflates gzip or zlib data; empty when either step fails.
std::vector<uint8_t> decodeBase64Compressed(const std::string& base64);

}  // namespace engine
