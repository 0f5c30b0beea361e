/*
 * Simulates particles held in one flat vector, without drawing them. A call to update ages the
 * living ones, drops the expired, moves the rest through advance, and then turns elapsed time into
 * births through emit. The fraction of a birth left over waits in _emitCounter for the next step.
 * Random values are drawn only at birth; from then on a particle moves by the rates stored in it.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Takes one random draw even when variance is 0, so zeroing a variance does not shift the later
// draws. With value 10 and variance 2, a draw of -0.5 gives 9.
float vary(float value, float variance) {
    return value + variance * Random::randomMinus1To1();
}

float varyColor(float value, float variance) {
    return std::clamp(vary(value, variance), 0.f, 1.f);
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleConfig& config) {
    setConfig(config);
}

void ParticleEmitter::setConfig(const ParticleConfig& config) {
    _config = config;
    // The whole config is copied first, then these two values pass through their setters so that
    // the stored copies are clamped. Elapsed time and the active flag are left as they were.
    setTotalParticles(config.maxParticles);
    setEmissionRate(config.emissionRate);
}

void ParticleEmitter::setTotalParticles(int total) {
    _config.maxParticles = std::clamp(total, 1, ParticleConfig::kMaxParticles);
    // The cut comes off the back of the vector. Removal in update reorders particles, so those
    // dropped are not necessarily the youngest.
    if (_particles.size() > static_cast<size_t>(_config.maxParticles)) {
        _particles.resize(static_cast<size_t>(_config.maxParticles));
    }
    _particles.reserve(static_cast<size_t>(_config.maxParticles));
}

void ParticleEmitter::setEmissionRate(float rate) {
    // std::max alone would let NaN through, hence the finite check; NaN and infinity both become
    // 0.
    _config.emissionRate = std::isfinite(rate) ? std::max(rate, 0.f) : 0.f;
}

void ParticleEmitter::setDuration(float seconds) {
    _config.duration = seconds < 0.f ? -1.f : seconds;
}

void ParticleEmitter::reset() {
    _active = true;
    _elapsed = 0.f;
    _emitCounter = 0.f;
    _particles.clear();
}

void ParticleEmitter::stop() {
    _active = false;
    _emitCounter = 0.f;
}

void ParticleEmitter::update(float dt, const Vec2& birthPoint) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f)) return;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) {
            // Order among particles does not matter; swapping keeps removal constant-time.
            p = _particles.back();
            _particles.pop_back();
            // The index stays put because the particle just swapped in has not been aged yet.
            continue;
        }
        advance(p, dt);
        ++i;
    }
    // Tested only after ageing, so a stopped system still lets its particles die out.
    if (!_active) return;
    // At 30 per second, a step of 0.05 adds 1.5: one particle is born and 0.5 carries over.
    _emitCounter += dt * _config.emissionRate;
    size_t total = static_cast<size_t>(_config.maxParticles);
    while (_emitCounter >= 1.f && _particles.size() < total) {
        emit(birthPoint);
        _emitCounter -= 1.f;
    }
    // A full system does not bank emissions for a burst once particles die.
    if (_particles.size() >= total) _emitCounter = std::min(_emitCounter, 1.f);
    _elapsed += dt;
    // Checked after emission, so the step that reaches the end still emits in full, and a duration
    // of 0 emits for one step.
    if (_config.duration >= 0.f && _elapsed >= _config.duration) stop();
}

void ParticleEmitter::emit(const Vec2& birthPoint) {
    const ParticleConfig& c = _config;
    Particle p;
    p.timeToLive = std::max(vary(c.life, c.lifeVar), 0.f);
    // Lives of 0 die on the next update; the deltas only need a finite divisor.
    float life = std::max(p.timeToLive, 1e-4f);
    p.birth = birthPoint;
    Vec2 spread(c.posVar.x * Random::randomMinus1To1(), c.posVar.y * Random::randomMinus1To1());

    Color4F start(varyColor(c.startColor.r, c.startColorVar.r), varyColor(c.startColor.g, c.startColorVar.g),
                  varyColor(c.startColor.b, c.startColorVar.b), varyColor(c.startColor.a, c.startColorVar.a));
    Color4F end(varyColor(c.endColor.r, c.endColorVar.r), varyColor(c.endColor.g, c.endColorVar.g),
                varyColor(c.endColor.b, c.endColorVar.b), varyColor(c.endColor.a, c.endColorVar.a));
    p.color = start;
    // Rates are per second of life: a channel going from 1 to 0 over 2 seconds gets -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    p.size = std::max(vary(c.startSize, c.startSizeVar), 0.f);
    // An end size of exactly -1 keeps the start size, which makes deltaSize 0.
    float endSize = c.endSize == -1.f ? p.size : std::max(vary(c.endSize, c.endSizeVar), 0.f);
    p.deltaSize = (endSize - p.size) / life;

    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) / life;

    float angle = vary(c.angle, c.angleVar);
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = vary(c.speed, c.speedVar);
        p.dir = Vec2(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)) * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
        p.pos = spread;
    } else {
        p.spread = spread;
        p.angle = angle;
        p.radius = vary(c.startRadius, c.startRadiusVar);
        p.deltaRadius = (vary(c.endRadius, c.endRadiusVar) - p.radius) / life;
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar);
        // The position is worked out here as well as in advance, because a newborn can be drawn
        // before its first step.
        p.pos = spread + Vec2(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)) * p.radius;
    }
    _particles.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    if (_config.mode == ParticleConfig::Mode::Gravity) {
        // The position is an offset from the birth point, so this direction points away from it: a
        // positive radialAccel pushes outwards, a negative one pulls back.
        Vec2 radial = p.pos.normalized();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
        // Velocity changes first and the move uses the new velocity; swapping the two lines would
        // alter every path.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.spread + Vec2(std::cos(p.angle * kDegToRad), std::sin(p.angle * kDegToRad)) * p.radius;
    }
    p.color.r = std::clamp(p.color.r + p.deltaColor.r * dt, 0.f, 1.f);
    p.color.g = std::clamp(p.color.g + p.deltaColor.g * dt, 0.f, 1.f);
    p.color.b = std::clamp(p.color.b + p.deltaColor.b * dt, 0.f, 1.f);
    p.color.a = std::clamp(p.color.a + p.deltaColor.a * dt, 0.f, 1.f);
    p.size = std::max(p.size + p.deltaSize * dt, 0.f);
    p.rotation += p.deltaRotation * dt;
}

}  // namespace engine
