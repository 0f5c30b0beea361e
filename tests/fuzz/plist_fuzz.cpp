// libFuzzer target: the property list reader and the particle description on top of it
// must reject or accept any bytes without crashing, and accepted values stay in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/particles/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string error;
    if (!engine::ParticleConfig::parse(text, config, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (config.maxParticles < 1 || config.maxParticles > engine::ParticleConfig::kMaxParticles) __builtin_trap();
    if (config.textureFileName.empty() || !(config.life > 0.f) || !std::isfinite(config.emissionRate)) {
        __builtin_trap();
    }
    return 0;
}
