// ParticleSystem: emission, the two motion modes, and one quad per live particle.
#include "engine/scene/ParticleSystem.h"

#include "engine/render/QuadBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Color4F clamp01(const Color4F& c) {
    return {clampf(c.r, 0.f, 1.f), clampf(c.g, 0.f, 1.f), clampf(c.b, 0.f, 1.f), clampf(c.a, 0.f, 1.f)};
}
uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    static uint32_t emittersMade = 0;
    _random = 0x2545F491u ^ (++emittersMade * 0x9E3779B9u);
    if (_random == 0) _random = 1;  // xorshift never leaves 0
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleConfig config;
    if (!ParticleConfig::loadFromFile(plistFile, config)) return nullptr;
    return createWithConfig(config);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    ParticleSystem* system = create();
    system->setConfig(config);
    return system;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    _config = config;
    _config.maxParticles = clampf(config.maxParticles, 0, ParticleConfig::kMaxParticlesCap);
    _emissionRate = config.life > 0 ? _config.maxParticles / config.life : 0;
    _particles.clear();
    _steps.clear();
    _particles.reserve(static_cast<size_t>(_config.maxParticles));
}

void ParticleSystem::setTotalParticles(int count) {
    _config.maxParticles = clampf(count, 0, ParticleConfig::kMaxParticlesCap);
    if (_particles.size() > static_cast<size_t>(_config.maxParticles)) _particles.resize(_config.maxParticles);
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
    _steps.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::random11() {
    // xorshift32: cheap, and ours alone.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random) / 4294967295.0f * 2 - 1;
}

Vec2 ParticleSystem::emitterOrigin() const {
    switch (_config.positionType) {
        case ParticlePositionType::Free: return convertToWorldSpace(Vec2());
        case ParticlePositionType::Relative: return getNodeToParentTransform().apply(Vec2());
        case ParticlePositionType::Grouped: break;
    }
    return {};
}

void ParticleSystem::emit(const Vec2& origin) {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    if (p.timeToLive <= 0) return;
    p.firstStep = static_cast<std::uint32_t>(_steps.size());  // moves from the step that emits it
    p.pos = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};
    p.startPos = origin;
    auto colour = [&](const Color4F& base, const Color4F& var) {
        return clamp01({base.r + var.r * random11(), base.g + var.g * random11(), base.b + var.b * random11(),
                        base.a + var.a * random11()});
    };
    Color4F start = colour(c.startColor, c.startColorVar), end = colour(c.endColor, c.endColorVar);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / p.timeToLive, (end.g - start.g) / p.timeToLive,
                    (end.b - start.b) / p.timeToLive, (end.a - start.a) / p.timeToLive};
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    p.size = startSize;
    if (c.endSize >= 0) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - startSize) / p.timeToLive;
    }
    float startSpin = c.startSpin + c.startSpinVar * random11(), endSpin = c.endSpin + c.endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / p.timeToLive;
    float angle = degreesToRadians(c.angle + c.angleVar * random11());
    if (c.mode == ParticleEmitterMode::Gravity) {
        float speed = c.speed + c.speedVar * random11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
        if (c.rotationIsDir) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * random11();
        float endRadius = c.endRadius + c.endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / p.timeToLive;
        p.angle = angle;
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * random11());
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        float rate = 1.0f / _emissionRate;
        if (_particles.size() < static_cast<size_t>(_config.maxParticles)) _emitCounter += dt;
        // Where the emitter is stays the same through one update: found once, for the first
        // particle it emits (a walk up the tree for particles in world space).
        bool placed = false;
        Vec2 origin;
        while (_particles.size() < static_cast<size_t>(_config.maxParticles) && _emitCounter > rate) {
            if (!placed) {
                origin = emitterOrigin();
                placed = true;
            }
            emit(origin);
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_config.duration >= 0 && _elapsed > _config.duration) stopSystem();
    }
    _steps.push_back(dt);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        ++i;
    }
    if (_particles.empty()) _steps.clear();
    else if (_steps.size() >= kMaxPendingSteps) catchUp();
    if (!_active && _particles.empty() && _autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::move(Particle& p, float dt) const {
    if (_config.mode == ParticleEmitterMode::Gravity) {
        Vec2 radial = p.pos.getNormalized();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::catchUp() {
    for (Particle& p : _particles) {
        for (std::size_t step = p.firstStep; step < _steps.size(); ++step) move(p, _steps[step]);
        p.firstStep = 0;
    }
    _steps.clear();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_particles.empty()) return;
    catchUp();
    // Where the emitter origin is now, in the space the particles were born in.
    AffineTransform toLocal;  // identity for grouped particles
    if (_config.positionType == ParticlePositionType::Free) toLocal = nodeToWorld.invert();
    else if (_config.positionType == ParticlePositionType::Relative) toLocal = getNodeToParentTransform().invert();
    const Texture* texture = _config.texture.get();
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    uint8_t opacity = getDisplayedOpacity();
    const Color3B& tint = getDisplayedColor();
    for (const Particle& p : _particles) {
        Vec2 centre = _config.positionType == ParticlePositionType::Grouped ? p.pos : toLocal.apply(p.startPos + p.pos);
        float half = p.size / 2;
        float r = -degreesToRadians(p.rotation);
        float cr = std::cos(r) * half, sr = std::sin(r) * half;
        const Vec2 corners[4] = {{-cr + sr, -sr - cr}, {cr + sr, sr - cr}, {cr - sr, sr + cr}, {-cr - sr, -sr + cr}};
        Color4B color(toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                      toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity / 255.f));
        Quad q;
        for (int k = 0; k < 4; ++k) {
            q.vertices[k].position = nodeToWorld.apply(centre + corners[k]);
            q.vertices[k].color = color;
            q.vertices[k].texCoord = uv[k];
        }
        q.texture = texture;
        q.blend = _config.blend;
        renderer.drawQuad(q);
    }
}

}  // namespace engine
