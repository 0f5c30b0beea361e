#pragma once

#include <cstdint>

namespace engine {

// The process-wide uniform random source (a Mersenne twister). Seeded from the
// system's entropy on first use; seed() with a fixed value makes a run repeatable.
class Random {
public:
    static void seed(uint32_t value);

    // A uniform 32-bit value.
    static uint32_t randomUint32();
    // Uniform in [0, 1).
    static float random01();
    // Uniform in [-1, 1).
    static float randomMinus1To1();
    // Uniform over lo..hi, both included; lo when hi < lo.
    static int randomInt(int lo, int hi);

    Random() = delete;
};

}  // namespace engine
