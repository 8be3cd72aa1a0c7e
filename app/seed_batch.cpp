/*
 * Helpers over a batch of seeded runs. They read a seed the user typed, check that a span of seeds
 * stays within kMaxSeed, and pull one figure or the death count out of the stored figures.
 */
#include "app/seed_batch.h"

#include <charconv>

#include <fmt/format.h>

#include "app/input_error.h"
#include "report/summary.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::app {

std::vector<double> SeedBatch::Column(std::size_t settings, std::size_t figure) const {
    std::vector<double> column;
    column.reserve(figures[settings].size());
    for (const auto& run : figures[settings]) column.push_back(run[figure]);
    return column;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    // from_chars takes digits only, so a sign, a space, empty text or trailing characters fail, as
    // does a value past uint64 or past kMaxSeed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size() || seed > scenario::kMaxSeed) return std::nullopt;
    return seed;
}

void CheckSeedRange(std::uint64_t firstSeed, int runs) {
    const auto lastSeed = firstSeed + static_cast<std::uint64_t>(runs) - 1;
    // The second test catches wrap-around, where a first seed near the uint64 limit makes the sum
    // smaller than the first seed.
    if (lastSeed > scenario::kMaxSeed || lastSeed < firstSeed) {
        throw InputError(fmt::format("seeds {} to {} go past the last seed, {}", firstSeed, lastSeed,
                                     scenario::kMaxSeed));
    }
}

int DeathsIn(const SeedBatch& batch, std::size_t settings) {
    // The died index is looked up in EmptySummary order, the order each run's figures are stored
    // in. Every nonzero value counts as one death.
    const std::optional<std::size_t> died = report::FigureIndex(report::EmptySummary(), "died");
    int deaths = 0;
    if (died) {
        for (const double v : batch.Column(settings, *died)) deaths += v != 0.0;
    }
    return deaths;
}

}  // namespace thornbrake::app
