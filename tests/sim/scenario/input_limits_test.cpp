// How the limits read to people: sizes, counts and game time in their units.
#include <gtest/gtest.h>

#include "sim/scenario/input_limits.h"

namespace thornbrake::scenario {
namespace {

TEST(InputLimits, SizesCountsAndTimesReadAsPeopleSayThem) {
    struct Case {
        std::string shown;
        std::string expected;
    };
    const Case cases[] = {
        {SizeText(0), "0 bytes"},
        {SizeText(1), "1 byte"},
        {SizeText(1023), "1,023 bytes"},
        {SizeText(1024), "1 KiB"},
        {SizeText(1u << 20), "1 MiB"},
        // Never rounded up to a size it has not reached.
        {SizeText((2u << 20) - 1), "1.9 MiB"},
        {SizeText(1288490189), "1.2 GiB"},
        {GroupedNumber(999), "999"},
        {GroupedNumber(1000), "1,000"},
        {GroupedNumber(1234567), "1,234,567"},
        {GameTimeText(0.4), "0 seconds"},
        {GameTimeText(1), "1 second"},
        {GameTimeText(3600), "1 hour"},
        {GameTimeText(3661), "1 hour 1 minute 1 second"},
        {GameTimeText(7320), "2 hours 2 minutes"},
        {LimitText(kSettingsFileLimit), "a settings file is read up to 1 MiB"},
        {LimitText(kPlantLimit), "a scenario holds up to 100,000 plants"},
        {LimitText(kPlantTimeLimit),
         "a run lasts up to 1 hour of game time with 100,000 plants, 10 hours with 10,000 (game time times plants)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

}  // namespace
}  // namespace thornbrake::scenario
