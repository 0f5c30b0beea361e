#include "engine/base/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::seed(uint32_t value) {
    generator().seed(value);
}

uint32_t Random::randomUint32() {
    return static_cast<uint32_t>(generator()());
}

float Random::random01() {
    // The top 24 bits fill a float's mantissa exactly, so 1.0 is never reached.
    return static_cast<float>(randomUint32() >> 8) * (1.0f / 16777216.0f);
}

float Random::randomMinus1To1() {
    return random01() * 2.0f - 1.0f;
}

int Random::randomInt(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejects the top partial block so that every value is equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
    uint64_t draw;
    do {
        draw = randomUint32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % range));
}

}  // namespace engine
