// The figures of many runs of one scenario, under one or more settings, over
// the same seeds: what stats and sweep summarise. Every settings sees the
// very same seeds, so their differences are the settings' and not the
// seeds'. Who runs them (worker processes, the page's workers) is the front
// end's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace thornbrake::app {

struct SeedBatch {
    std::uint64_t firstSeed = 0;
    int runs = 0;
    // figures[settings][run][figure], in report::EmptySummary() order.
    std::vector<std::vector<std::vector<double>>> figures;

    std::uint64_t SeedOf(std::size_t run) const { return firstSeed + run; }
    std::uint64_t LastSeed() const { return SeedOf(static_cast<std::size_t>(runs) - 1); }
    // One figure over the runs of one settings.
    std::vector<double> Column(std::size_t settings, std::size_t figure) const;
};

// A seed written by the user ("469"): a whole number from 0 to
// scenario::kMaxSeed and nothing else; nullopt otherwise.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// Throws InputError when runs from `firstSeed` would go past the last seed.
void CheckSeedRange(std::uint64_t firstSeed, int runs);

// How many of the runs of one settings ended with the character dead.
int DeathsIn(const SeedBatch& batch, std::size_t settings);

}  // namespace thornbrake::app
