/*
 * Checks that a seed fixes the random sequence, and that the integer and float draws keep to their
 * ranges and fill them evenly. The generator is state shared by all callers, so each test seeds it
 * first; the statistical limits then give the same verdict on every run.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"

#include <vector>

namespace {

using engine::Random;

TEST(Random, SameSeedSameSequence) {
    Random::seed(1234);
    std::vector<uint32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::randomUint32());
    Random::seed(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::randomUint32(), first[i]);
    Random::seed(1235);
    EXPECT_NE(Random::randomUint32(), first[0]);
}

TEST(Random, RangesAreRespectedAndCovered) {
    Random::seed(7);
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{1, 5}, {1, 7}, {-3, 3}, {0, 0}, {9, 2}};
    for (const Case& c : cases) {
        // A reversed range such as 9 to 2 counts as one value: the bounds below then accept only
        // 9, the low argument.
        int span = c.hi >= c.lo ? c.hi - c.lo + 1 : 1;
        std::vector<int> counts(static_cast<size_t>(span), 0);
        for (int i = 0; i < 2000 * span; ++i) {
            int v = Random::randomInt(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, std::max(c.lo, c.hi));
            ++counts[static_cast<size_t>(v - c.lo)];
        }
        // Every value turns up roughly equally (expected 2000 each).
        for (int count : counts) EXPECT_NEAR(count, 2000, 300) << c.lo << ".." << c.hi;
    }
    float low = 1.0f, high = 0.0f, sum = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float u = Random::random01();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        low = std::min(low, u);
        high = std::max(high, u);
        float s = Random::randomMinus1To1();
        ASSERT_GE(s, -1.0f);
        ASSERT_LT(s, 1.0f);
        sum += s;
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    // Values spread evenly over -1 to 1 average near 0; a lean to one side would show here.
    EXPECT_NEAR(sum / 20000.0f, 0.0f, 0.03f);
}

}  // namespace
