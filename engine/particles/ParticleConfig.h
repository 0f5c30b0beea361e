#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

// Everything a particle description file says (docs/particle-format.md), with the
// documented defaults for absent keys.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };

    static constexpr int kMaxParticles = 10000;

    int maxParticles = 0;
    float duration = -1.f;  // seconds; -1 emits until stopped
    float emissionRate = 0.f;
    float life = 1.f, lifeVar = 0.f;
    float angle = 90.f, angleVar = 0.f;
    Vec2 posVar;
    float startSize = 16.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f;  // -1 keeps the start size
    Color4F startColor{1.f, 1.f, 1.f, 1.f}, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor{1.f, 1.f, 1.f, 0.f}, endColorVar{0.f, 0.f, 0.f, 0.f};
    float startSpin = 0.f, startSpinVar = 0.f;
    float endSpin = 0.f, endSpinVar = 0.f;
    Mode mode = Mode::Gravity;

    // Gravity mode.
    Vec2 gravity;
    float speed = 100.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;

    // Radius mode.
    float startRadius = 100.f, startRadiusVar = 0.f;
    float endRadius = 0.f, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;

    BlendFunc blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;  // as written in the file
    std::string textureFileName;
    int positionType = 0;  // 0 free, 1 relative, 2 grouped

    // Reads a description. False, leaving `out` unchanged and the reason in `error`, when the
    // text is not a property list, a number is unreadable or out of range, or a required key
    // (maxParticles, textureFileName) is absent.
    static bool parse(const std::string& xml, ParticleConfig& out, std::string& error);
};

}  // namespace engine
