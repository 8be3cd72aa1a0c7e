// Statistics over many runs' figures.
#include <gtest/gtest.h>

#include <vector>

#include "app/statistics.h"

namespace thornbrake::app {
namespace {

TEST(Statistics, PercentilesInterpolateBetweenRanks) {
    // Ranks 0..4 hold 10..50: p5 sits at rank 0.2, the median at 2, p95 at 3.8.
    const std::vector<double> values = {50, 10, 40, 20, 30};
    const Spread s = SpreadOf(values);
    EXPECT_DOUBLE_EQ(s.mean, 30.0);
    EXPECT_DOUBLE_EQ(s.p5, 12.0);
    EXPECT_DOUBLE_EQ(s.median, 30.0);
    EXPECT_DOUBLE_EQ(s.p95, 48.0);
    EXPECT_DOUBLE_EQ(s.min, 10.0);
    EXPECT_DOUBLE_EQ(s.max, 50.0);
    const std::vector<double> one = {7};
    EXPECT_DOUBLE_EQ(SpreadOf(one).p95, 7.0);
}

}  // namespace
}  // namespace thornbrake::app
