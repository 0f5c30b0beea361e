/*
 * Tests the particle simulation alone, without textures or drawing. The tests build a config, step
 * an emitter through run() in frames of 1/60 s, and compare counts, positions and blended values
 * with figures worked out by hand. The random source is shared state, so each test seeds it before
 * creating its emitters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "engine/particles/ParticleEmitter.h"

namespace {

using engine::ParticleConfig;
using engine::ParticleEmitter;
using engine::Vec2;

constexpr float kStep = 1.f / 60.f;

// With a rate of 30 and a life of 1 s about 30 particles live at once, well below the 100 allowed,
// so capacity plays no part unless a test lowers it.
ParticleConfig steadyConfig() {
    ParticleConfig c;
    c.maxParticles = 100;
    c.life = 1.f;
    c.emissionRate = 30.f;
    c.textureFileName = "p.png";
    return c;
}

void run(ParticleEmitter& emitter, int frames, Vec2 birth = {}) {
    for (int i = 0; i < frames; ++i) emitter.update(kStep, birth);
}

TEST(ParticleEmitter, CountsOverTimeFollowRateLifeAndCapacity) {
    engine::Random::seed(7);
    ParticleEmitter emitter(steadyConfig());
    run(emitter, 30);
    EXPECT_EQ(emitter.getParticleCount(), 15u) << "30 a second for half a second";
    run(emitter, 60);
    // Lives of 1 s: births and deaths balance (a death may land one step late in float time).
    EXPECT_NEAR(static_cast<double>(emitter.getParticleCount()), 30.0, 1.0);

    ParticleConfig small = steadyConfig();
    // Without this limit about 30 would be alive; births have to wait for a free slot, and the
    // count stays at 10.
    small.maxParticles = 10;
    ParticleEmitter capped(small);
    run(capped, 120);
    EXPECT_EQ(capped.getParticleCount(), 10u);
}

TEST(ParticleEmitter, DurationStopStopsEmittingAndParticlesDieOut) {
    engine::Random::seed(7);
    ParticleConfig c = steadyConfig();
    c.duration = 0.5f;
    ParticleEmitter emitter(c);
    run(emitter, 30);
    EXPECT_FALSE(emitter.isActive());
    size_t born = emitter.getParticleCount();
    EXPECT_EQ(born, 15u);
    run(emitter, 30);
    EXPECT_LE(emitter.getParticleCount(), born) << "no births after the duration";
    // The last births fall in frame 30 and lives last 60 frames, so by frame 90 none is left.
    run(emitter, 60);
    EXPECT_EQ(emitter.getParticleCount(), 0u);

    emitter.reset();
    EXPECT_TRUE(emitter.isActive());
    // The reset starts the duration anew: six frames at half a particle each give three births.
    run(emitter, 6);
    EXPECT_EQ(emitter.getParticleCount(), 3u);
    emitter.stop();
    run(emitter, 6);
    EXPECT_EQ(emitter.getParticleCount(), 3u) << "stopped: the living go on, none are born";
}

TEST(ParticleEmitter, SameSeedSameParticles) {
    ParticleConfig c = steadyConfig();
    c.lifeVar = 0.5f;
    c.angleVar = 180.f;
    c.speedVar = 50.f;
    c.posVar = Vec2(20.f, 20.f);
    // Seeding and building the emitter anew makes the seed the only difference between calls. The
    // variances set above are what let it show in the positions.
    auto positions = [&c](uint32_t seed) {
        engine::Random::seed(seed);
        ParticleEmitter emitter(c);
        run(emitter, 45);
        std::vector<float> out;
        for (const engine::Particle& p : emitter.getParticles()) {
            out.push_back(p.pos.x);
            out.push_back(p.pos.y);
        }
        return out;
    };
    EXPECT_EQ(positions(11), positions(11));
    EXPECT_NE(positions(11), positions(12));
}

TEST(ParticleEmitter, GravityAndRadiusMotion) {
    engine::Random::seed(3);
    ParticleConfig g = steadyConfig();
    // At 60 a second the first step already yields a birth. With room for one particle and a life
    // of 10 s, that one stays index 0 throughout.
    g.emissionRate = 60.f;
    g.maxParticles = 1;
    g.life = 10.f;
    g.angle = 0.f;
    g.speed = 60.f;
    g.gravity = Vec2(0.f, -120.f);
    ParticleEmitter gravity(g);
    run(gravity, 1);  // born at the end of this step, still at its birth point
    ASSERT_EQ(gravity.getParticleCount(), 1u);
    EXPECT_TRUE(gravity.getParticles()[0].pos.equals({0.f, 0.f}));
    run(gravity, 60);
    const engine::Particle& p = gravity.getParticles()[0];
    // Along x it covers 60 a second for 60 steps. Along y the sum below is 1830, which gives -61
    // and not the -60 of exact motion, because speed is updated before position.
    EXPECT_NEAR(p.pos.x, 60.f, 0.01f);
    // Semi-implicit Euler: -120 * (1 + 2 + ... + 60) / 3600.
    EXPECT_NEAR(p.pos.y, -61.f, 0.05f);

    // The copy keeps gravity and speed, yet the expected path is a plain circle, so neither acts
    // in this mode. Starting at 90 degrees with radius 50 gives (0, 50); one second at 90 degrees
    // a second leads to 180 degrees, (-50, 0).
    ParticleConfig r = g;
    r.mode = ParticleConfig::Mode::Radius;
    r.angle = 90.f;
    r.startRadius = 50.f;
    r.endRadius = 50.f;
    r.rotatePerSecond = 90.f;
    ParticleEmitter radius(r);
    run(radius, 1);
    EXPECT_TRUE(radius.getParticles()[0].pos.equals({0.f, 50.f}, 1e-3f));
    run(radius, 60);
    EXPECT_TRUE(radius.getParticles()[0].pos.equals({-50.f, 0.f}, 1e-2f))
        << "a quarter turn counter-clockwise";
}

TEST(ParticleEmitter, ColourAndSizeReachTheirFinishValues) {
    engine::Random::seed(5);
    ParticleConfig c = steadyConfig();
    c.maxParticles = 1;
    c.emissionRate = 60.f;
    c.life = 1.f;
    c.startSize = 10.f;
    c.endSize = 30.f;
    c.startColor = engine::Color4F(1.f, 0.f, 0.f, 1.f);
    c.endColor = engine::Color4F(0.f, 0.f, 1.f, 0.f);
    c.startSpin = 0.f;
    c.endSpin = 90.f;
    ParticleEmitter emitter(c);
    run(emitter, 1);
    // The step before only creates the particle. These 30 take it to half its life, so each value
    // is midway: size 10 + (30 - 10) / 2 = 20, rotation 45.
    run(emitter, 30);
    const engine::Particle& p = emitter.getParticles()[0];
    EXPECT_NEAR(p.size, 20.f, 0.01f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.rotation, 45.f, 0.01f);

    c.endSize = -1.f;
    ParticleEmitter same(c);
    run(same, 31);
    EXPECT_FLOAT_EQ(same.getParticles()[0].size, 10.f) << "finish size -1 keeps the start size";
}

}  // namespace
