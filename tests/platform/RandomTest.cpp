// The engine's draws against the desktop library's distributions: the same
// numbers for the same seed, so games and replays recorded before the draws
// were spelt out stay the same, and every platform now draws alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/Random.h"

namespace {

#if defined(__GLIBCXX__)
TEST(RandomTest, WholeNumbersMatchTheDesktopLibrary) {
    struct Case {
        std::uint64_t seed;
        int lo;
        int hi;  // exclusive
    };
    // Piece kinds, board columns, a single value, negative and huge ranges.
    const Case cases[] = {{1, 0, 7}, {2, 0, 10}, {3, 5, 6}, {4, -50, 50}, {5, 0, 2}, {6, -2147483647, 2147483647},
                          {7, 0, 1000003}, {8, 100, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " [" + std::to_string(c.lo) + ", " + std::to_string(c.hi) + ")");
        platform::Random ours(c.seed);
        std::mt19937_64 gen(c.seed);
        std::uniform_int_distribution<int> theirs(c.lo, c.hi - 1);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.Range(c.lo, c.hi), theirs(gen)) << "draw " << i;
    }
}

TEST(RandomTest, FractionsMatchTheDesktopLibrary) {
    platform::Random ours(11);
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<float> theirs(-3.5f, 12.25f);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ours.Range(-3.5f, 12.25f), theirs(gen)) << "draw " << i;
}
#endif

TEST(RandomTest, StaysInsideItsRange) {
    platform::Random r(99);
    for (int i = 0; i < 5000; ++i) {
        const int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        const float f = r.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(2.0f, 1.0f), 2.0f);
}

}  // namespace
