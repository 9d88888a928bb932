// A particle emitter from the common particle plist format: gravity and radius modes, a duration,
// the three position types, a texture from a file or embedded in the plist.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Emits while active (from onEnter, for `duration` seconds or forever) and ages its particles
/// every frame; their motion, colour, size and spin are brought up to date only when they are drawn
/// (or after a few seconds of steps), step by step as the frames came, so nothing that is never
/// drawn (a headless game, a particle that dies unseen) pays for it. Its random numbers come from its own generator, seeded from the number of
/// emitters made before it, so particles never disturb the game's random sequence, two emitters
/// side by side differ, and a run repeats exactly.
class ParticleSystem : public Node {
public:
    ENGINE_CREATE_FUNC(ParticleSystem)
    /// nullptr when the file is missing or is not a particle file (reported once).
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool init() override;

    const ParticleConfig& getConfig() const { return _config; }
    void setConfig(const ParticleConfig& config);

    void setPositionType(ParticlePositionType type) { _config.positionType = type; }
    ParticlePositionType getPositionType() const { return _config.positionType; }
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    void setTexture(Texture* texture) { _config.texture = texture; }
    Texture* getTexture() const { return _config.texture.get(); }
    void setBlendMode(BlendMode blend) { _config.blend = blend; }
    /// Particles per second; defaults to maxParticles / life.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _config.maxParticles; }
    /// Removes itself from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }

    /// Starts emitting again from time 0, dropping live particles.
    void resetSystem();
    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    std::size_t getParticleCount() const { return _particles.size(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        Vec2 pos, startPos;  // pos from the emitter origin; startPos: where the emitter was at birth
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;          // gravity mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        std::uint32_t firstStep = 0;  ///< the first of `_steps` not yet applied to its motion
    };
    /// Steps kept before they are applied even though nothing drew the particles.
    static constexpr std::size_t kMaxPendingSteps = 240;

    /// One step of a particle's motion, colour, size and spin.
    void move(Particle& p, float dt) const;
    /// Applies every pending step to every particle.
    void catchUp();

    /// One particle, born at `origin` (the emitter's place in the space its particles move in).
    void emit(const Vec2& origin);
    float random11();
    Vec2 emitterOrigin() const;

    ParticleConfig _config;
    std::vector<Particle> _particles;
    std::vector<float> _steps;  ///< frame times not yet applied to every particle's motion
    float _emissionRate = 0, _emitCounter = 0, _elapsed = 0;
    bool _active = true, _autoRemoveOnFinish = false;
    uint32_t _random = 0;
};

}  // namespace engine
