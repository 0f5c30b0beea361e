#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/particles/ParticleConfig.h"

namespace engine {

// One living particle. `pos` is its offset from its birth point in the system's own space;
// `birth` is the birth point in the space the system's position type keeps particles in.
struct Particle {
    Vec2 pos;
    Vec2 birth;
    Color4F color, deltaColor;  // deltas per second
    float size = 0.f, deltaSize = 0.f;
    float rotation = 0.f, deltaRotation = 0.f;  // degrees, clockwise
    float timeToLive = 0.f;

    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0.f, tangentialAccel = 0.f;

    // Radius mode.
    Vec2 spread;
    float angle = 0.f, degreesPerSecond = 0.f;
    float radius = 0.f, deltaRadius = 0.f;
};

// The simulation of a particle system: emission, life and motion, without drawing.
// Random draws come from the engine's Random in a fixed order, so a seeded run repeats.
class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return _config; }
    // Takes effect for particles born from now on; the total is clamped as setTotalParticles does.
    void setConfig(const ParticleConfig& config);
    // Clamped to 1 .. ParticleConfig::kMaxParticles; extra living particles are dropped.
    void setTotalParticles(int total);
    int getTotalParticles() const { return _config.maxParticles; }
    // Particles per second; negative values count as 0.
    void setEmissionRate(float rate);
    // Seconds of emission; -1 (or any negative value) emits until stopped.
    void setDuration(float seconds);

    // Starts emitting afresh: living particles vanish, the duration counts from 0.
    void reset();
    // Stops emitting; living particles live out their lives.
    void stop();
    // True while emitting.
    bool isActive() const { return _active; }
    // Seconds since the last reset.
    float getElapsed() const { return _elapsed; }

    // Ages and moves the living particles by `dt` seconds, then emits the new ones at
    // `birthPoint` (a point of the space the position type keeps particles in).
    void update(float dt, const Vec2& birthPoint);

    const std::vector<Particle>& getParticles() const { return _particles; }
    size_t getParticleCount() const { return _particles.size(); }

private:
    void emit(const Vec2& birthPoint);
    void advance(Particle& p, float dt) const;

    ParticleConfig _config;
    std::vector<Particle> _particles;
    float _emitCounter = 0.f;
    float _elapsed = 0.f;
    bool _active = true;
};

}  // namespace engine
