/*
 * Turns the input-limit table and raw amounts into the English that messages quote. GroupedNumber
 * and Plural build numbers and counted nouns, SizeText and GameTimeText word sizes and durations,
 * AmountText picks one of these by the limit's unit, and LimitText joins subject, verb and amount
 * into one clause, so every front end words a limit the same way.
 */
#include "sim/scenario/input_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace thornbrake::scenario {
namespace {

std::string Plural(std::uint64_t count, std::string_view one, std::string_view many) {
    // The count keeps its thousands separators and only exactly 1 takes the singular: Plural(1200,
    // "plant", "plants") gives "1,200 plants", Plural(0, ...) gives "0 plants".
    return GroupedNumber(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string GroupedNumber(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Commas go in from the right, so positions still to the left stay valid: 1234567 gets one at
    // 4 ("1234,567") and then at 1 ("1,234,567"); three digits or fewer get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string SizeText(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024) return Plural(bytes, "byte", "bytes");
    double amount = static_cast<double>(bytes) / 1024.0;
    std::size_t unit = 0;
    // Division stops at TiB, so a size past 1024 TiB is shown as that many TiB.
    while (amount >= 1024.0 && unit + 1 < std::size(kUnits)) {
        amount /= 1024.0;
        ++unit;
    }
    char text[32];
    // A whole amount without decimals ("1 MiB"); otherwise one, never rounded up to the next unit.
    const double tenths = std::floor(amount * 10.0) / 10.0;
    if (tenths == std::floor(tenths)) {
        std::snprintf(text, sizeof text, "%.0f %s", tenths, kUnits[unit]);
    } else {
        std::snprintf(text, sizeof text, "%.1f %s", tenths, kUnits[unit]);
    }
    return text;
}

std::string GameTimeText(double seconds) {
    // Negative times count as zero, and rounding is to the nearest second: 3725.4 gives "1 hour 2
    // minutes 5 seconds".
    const auto whole = static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0)));
    const std::uint64_t hours = whole / 3600;
    const std::uint64_t minutes = whole % 3600 / 60;
    const std::uint64_t rest = whole % 60;
    std::string text;
    auto add = [&text](std::uint64_t count, std::string_view one, std::string_view many) {
        if (count == 0) return;
        if (!text.empty()) text += " ";
        text += Plural(count, one, many);
    };
    add(hours, "hour", "hours");
    add(minutes, "minute", "minutes");
    add(rest, "second", "seconds");
    // Parts that are zero are skipped, so the text is empty only for a zero time.
    return text.empty() ? "0 seconds" : text;
}

std::string AmountText(std::uint64_t amount, LimitUnit unit) {
    switch (unit) {
        case LimitUnit::Bytes: return SizeText(amount);
        case LimitUnit::Plants: return Plural(amount, "plant", "plants");
        case LimitUnit::Warnings: return GroupedNumber(amount);
        case LimitUnit::PlantSeconds: {
            // Told as the game time it gives the most plants, and a tenth of them.
            const std::uint64_t plants = kPlantLimit.most;
            // With the 100,000-plant limit and 360,000,000 plant-seconds this reads "1 hour of
            // game time with 100,000 plants, 10 hours with 10,000 (game time times plants)".
            return GameTimeText(static_cast<double>(amount) / static_cast<double>(plants)) + " of game time with " +
                   Plural(plants, "plant", "plants") + ", " +
                   GameTimeText(static_cast<double>(amount) / static_cast<double>(plants / 10)) + " with " +
                   GroupedNumber(plants / 10) + " (game time times plants)";
        }
    }
    // Reached only for a value outside the enumerators.
    return GroupedNumber(amount);
}

std::string LimitText(const InputLimit& limit) {
    return std::string(limit.subject) + " " + std::string(limit.verb) + " " + AmountText(limit.most, limit.unit);
}

}  // namespace thornbrake::scenario
