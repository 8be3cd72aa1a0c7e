#include "hazards/model_catalogue.h"

#include "hazards/saturating.h"

namespace thornbrake {

// With TripChance 50, group C's upper threshold is 100 / 3 = 33 and group D's is 25. The lower
// band's threshold is 100. A trip needs the threshold to exceed the pass's trip roll.
std::int32_t UpperBandThreshold(const BushGroup& group, std::int32_t tripChance) {
    switch (group.upperRule) {
        case UpperThresholdRule::TwoThirdsTripChance:
            return SaturateToInt32(2 * static_cast<std::int64_t>(tripChance) / 3);
        case UpperThresholdRule::HalfTripChance:
            return tripChance / 2;
        case UpperThresholdRule::TripChance:
            break;
    }
    return tripChance;
}

std::int32_t LowerBandThreshold(std::int32_t tripChance) {
    // Doubling in 64 bits lets a TripChance of 2^31-1 saturate at the 32-bit maximum.
    return SaturateToInt32(2 * static_cast<std::int64_t>(tripChance));
}

std::int32_t TripThreshold(const BushGroup& group, BushBand band, std::int32_t tripChance) {
    switch (band) {
        case BushBand::Upper: return UpperBandThreshold(group, tripChance);
        case BushBand::Lower: return LowerBandThreshold(tripChance);
        case BushBand::None: break;
    }
    return 0;
}

}  // namespace thornbrake
