// ParticleSystem: emission, the two motion modes, and one quad per live particle.
#include "engine/scene/ParticleSystem.h"

#include "engine/render/internal/QuadBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

namespace {
Color4F clamp01(const Color4F& c) {
    return {clampf(c.r, 0.f, 1.f), clampf(c.g, 0.f, 1.f), clampf(c.b, 0.f, 1.f), clampf(c.a, 0.f, 1.f)};
}
uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(v, 0.f, 1.f) * 255.f + 0.5f); }
// Four floats taken as one value (GCC and Clang vectors): each lane is the float subtraction a
// single float would get.
typedef float FourLives __attribute__((vector_size(16)));
// xorshift32: cheap, and ours alone.
void advance(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
}

}  // namespace

// The generator `steps` numbers on in one go. Each step only shifts and xors bits, so the state
// after `steps` steps is the xor of what each set bit of the state becomes on its own; the four
// tables hold that for every value of each byte.
class ParticleSkip {
public:
    explicit ParticleSkip(int steps) {
        std::uint32_t bit[32];
        for (int b = 0; b < 32; ++b) {
            std::uint32_t s = 1u << b;
            for (int i = 0; i < steps; ++i) advance(s);
            bit[b] = s;
        }
        for (int byte = 0; byte < 4; ++byte)
            for (int v = 0; v < 256; ++v) {
                std::uint32_t s = 0;
                for (int b = 0; b < 8; ++b)
                    if (v & (1 << b)) s ^= bit[byte * 8 + b];
                _table[byte][v] = s;
            }
    }
    std::uint32_t apply(std::uint32_t s) const {
        return _table[0][s & 0xff] ^ _table[1][(s >> 8) & 0xff] ^ _table[2][(s >> 16) & 0xff] ^ _table[3][s >> 24];
    }

private:
    std::uint32_t _table[4][256];
};

namespace {
// One skip per count of draws, made the first time an emitter needs it; null past the longest.
const ParticleSkip* skipOf(int steps) {
    static std::unique_ptr<ParticleSkip> skips[32];
    if (steps < 0 || steps >= 32) return nullptr;
    std::unique_ptr<ParticleSkip>& skip = skips[steps];
    if (!skip) skip = std::make_unique<ParticleSkip>(steps);
    return skip.get();
}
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
    _lives.clear();
    _steps.clear();
    _stepCount = 0;
    _drawsAfterLife = -1;
    _skip = nullptr;
    _particles.reserve(static_cast<size_t>(_config.maxParticles));
    _lives.reserve(static_cast<size_t>(_config.maxParticles));
}

void ParticleSystem::setTotalParticles(int count) {
    _config.maxParticles = clampf(count, 0, ParticleConfig::kMaxParticlesCap);
    if (_particles.size() > static_cast<size_t>(_config.maxParticles)) {
        _particles.resize(_config.maxParticles);
        _lives.resize(_config.maxParticles);
    }
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
    _lives.clear();
    _steps.clear();
    _stepCount = 0;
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

float ParticleSystem::random11(std::uint32_t& state) {
    advance(state);
    return static_cast<float>(state) / 4294967295.0f * 2 - 1;
}

Vec2 ParticleSystem::emitterOrigin() const {
    switch (_config.positionType) {
        case ParticlePositionType::Free: {
            // The origin carried up through each parent gives the very numbers the whole
            // transform to the world would, without multiplying the matrices together; only
            // where a zero or an overflow could make the two differ is the whole transform used.
            const AffineTransform& own = getNodeToParentTransform();
            Vec2 at(own.tx, own.ty);
            for (const Node* p = getParent(); p; p = p->getParent()) at = p->getNodeToParentTransform().apply(at);
            if (at.x != 0 && at.y != 0 && std::isfinite(at.x) && std::isfinite(at.y)) return at;
            return convertToWorldSpace(Vec2());
        }
        case ParticlePositionType::Relative: return getNodeToParentTransform().apply(Vec2());
        case ParticlePositionType::Grouped: break;
    }
    return {};
}

void ParticleSystem::emit(const Vec2& origin) {
    const std::uint32_t seed = _random;
    const float life = std::max(0.0f, _config.life + _config.lifeVar * random11(_random));
    if (life <= 0) return;
    // Nothing but its life is needed before it is moved or drawn, which a headless game never
    // does: the other draws are skipped here and made from the seed when needed.
    if (_drawsAfterLife < 0) {
        Particle scratch;
        _drawsAfterLife = fill(scratch, seed) - 1;
    }
    if (!_skip) _skip = skipOf(_drawsAfterLife);
    if (_skip) {
        _random = _skip->apply(_random);
    } else {
        for (int i = 0; i < _drawsAfterLife; ++i) advance(_random);
    }
    _lives.push_back(life);
    Particle& p = _particles.emplace_back();
    p.firstStep = _stepCount;  // moves from the step that emits it
    p.startPos = origin;
    p.seed = seed;
    p.drawn = false;
}

int ParticleSystem::fill(Particle& p, std::uint32_t state) const {
    const ParticleConfig& c = _config;
    int draws = 0;
    auto random11 = [&state, &draws] {
        ++draws;
        return ParticleSystem::random11(state);
    };
    const float life = std::max(0.0f, c.life + c.lifeVar * random11());
    p.pos = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};
    auto colour = [&](const Color4F& base, const Color4F& var) {
        return clamp01({base.r + var.r * random11(), base.g + var.g * random11(), base.b + var.b * random11(),
                        base.a + var.a * random11()});
    };
    Color4F start = colour(c.startColor, c.startColorVar), end = colour(c.endColor, c.endColorVar);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    p.size = startSize;
    if (c.endSize >= 0) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = c.startSpin + c.startSpinVar * random11(), endSpin = c.endSpin + c.endSpinVar * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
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
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * random11());
    }
    return draws;
}

void ParticleSystem::fillIfNeeded(Particle& p) const {
    if (p.drawn) return;
    fill(p, p.seed);
    p.drawn = true;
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
    // Runs are told apart by the bits of their time, so a step is applied with the very time
    // that came.
    if (!_steps.empty() && std::memcmp(&_steps.back().dt, &dt, sizeof dt) == 0) ++_steps.back().count;
    else _steps.push_back({dt, 1});
    ++_stepCount;
    // Every life first, then the dead out in the order a single pass would take them: a dead
    // particle's place goes to the last one, which is looked at in that place.
    float* lives = _lives.data();
    const std::size_t count = _lives.size();
    std::size_t firstDead = 0;
    for (; firstDead + 4 <= count; firstDead += 4) {  // four lives in one subtraction
        FourLives four;
        std::memcpy(&four, lives + firstDead, sizeof four);
        four -= dt;
        std::memcpy(lives + firstDead, &four, sizeof four);
    }
    for (; firstDead < count; ++firstDead) lives[firstDead] -= dt;
    firstDead = 0;
    while (firstDead < count && !(lives[firstDead] <= 0)) ++firstDead;
    for (std::size_t i = firstDead; i < _lives.size();) {
        if (_lives[i] <= 0) {
            _lives[i] = _lives.back();
            _lives.pop_back();
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        ++i;
    }
    if (_particles.empty()) {
        _steps.clear();
        _stepCount = 0;
    } else if (_steps.size() >= kMaxPendingRuns || _stepCount >= kMaxPendingSteps) {
        catchUp();
    }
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
        fillIfNeeded(p);
        std::uint32_t skip = p.firstStep;  // the frames before its birth
        for (const Steps& run : _steps) {
            if (skip >= run.count) {
                skip -= run.count;
                continue;
            }
            for (std::uint32_t k = skip; k < run.count; ++k) move(p, run.dt);
            skip = 0;
        }
        p.firstStep = 0;
    }
    _steps.clear();
    _stepCount = 0;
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
