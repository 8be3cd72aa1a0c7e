// The stage tests probe every band edge through whole passes. What they do
// not reach are speeds that compare with nothing or with everything: NaN and
// the infinities, which must land where the stages' comparisons send them.
#include <gtest/gtest.h>

#include <limits>

#include "hazards/bands.h"
#include "hazards/model_catalogue.h"

namespace thornbrake {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Bands, SpeedsOutsideTheOrdinaryRange) {
    struct Case {
        const char* name;
        float speed;
        CactusBand onFoot, mounted;
        bool chollaOnFoot, chollaMounted;
        BushBand bushTired;  // at stamina 0
    };
    const Case cases[] = {
        // NaN fails every comparison: no on-foot band, the mounted fast band
        // (it is neither below 5.83 nor above 20.83), cholla contact in both
        // (it is not above the top), no bush band.
        {"NaN", kNaN, CactusBand::None, CactusBand::Fast, true, true, BushBand::None},
        {"+inf", kInf, CactusBand::None, CactusBand::None, false, false, BushBand::None},
        {"-inf", -kInf, CactusBand::Still, CactusBand::Still, true, true, BushBand::None},
        {"-0", -0.0f, CactusBand::Still, CactusBand::Still, true, true, BushBand::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OnFootBandOf(c.speed), c.onFoot);
        EXPECT_EQ(MountedBandOf(c.speed), c.mounted);
        EXPECT_EQ(ChollaActsOnFootAt(c.speed), c.chollaOnFoot);
        EXPECT_EQ(ChollaActsMountedAt(c.speed), c.chollaMounted);
        EXPECT_EQ(BushBandOf(c.speed, 0.0f), c.bushTired);
    }
}

TEST(Bands, NaNStaminaNeverOpensTheLowerBand) {
    EXPECT_EQ(BushBandOf(3.0f, kNaN), BushBand::None);
    EXPECT_EQ(BushBandOf(6.0f, kNaN), BushBand::Upper);
}

TEST(Bands, NoBushBandMeansNoRollTrips) {
    // Trip rolls run from 1 to 100; a trip needs threshold > roll.
    for (const BushGroup& group : kBushGroups) {
        EXPECT_EQ(TripThreshold(group, BushBand::None, std::numeric_limits<std::int32_t>::max()), 0)
            << group.name;
    }
}

}  // namespace
}  // namespace thornbrake
