// The simulator's generator against values worked out apart from this code:
// the world's answers and the scattered plants of every seed depend on it
// staying exactly the same on every platform.
#include <gtest/gtest.h>

#include "sim/deterministic_random.h"

namespace thornbrake::sim {
namespace {

TEST(DeterministicRandom, IsSplitMix64) {
    DeterministicRandom random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(random.Next(), 0x06C45D188009454Fu);
}

TEST(DeterministicRandom, UnitAndBelowTakeTheTopBits) {
    DeterministicRandom random(7);
    EXPECT_EQ(random.Unit(), 0x1.8f2f879164c82p-2);
    EXPECT_EQ(random.Below(10), 0u);
    EXPECT_EQ(random.Below(1000), 900u);
}

TEST(DeterministicRandom, StaysInItsRanges) {
    DeterministicRandom random(11);
    for (int i = 0; i < 10'000; ++i) {
        const double unit = random.Unit();
        EXPECT_GE(unit, 0.0);
        EXPECT_LT(unit, 1.0);
        EXPECT_LT(random.Below(3), 3u);
        EXPECT_EQ(random.Below(1), 0u);
    }
}

}  // namespace
}  // namespace thornbrake::sim
