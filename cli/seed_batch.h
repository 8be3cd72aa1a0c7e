// Many seeds of one scenario under one or more settings files, on every
// core, with a progress bar: what stats and sweep are made of. Every
// settings file sees the very same seeds, so their differences are the
// settings' and not the seeds'.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "scenario_inputs.h"
#include "sim/scenario/scenario.h"
#include "tools/report/summary.h"

namespace thornbrake::cli {

struct SeedBatch {
    std::uint64_t firstSeed = 0;
    int runs = 0;
    // figures[settings][run][figure], in report::EmptySummary() order.
    std::vector<std::vector<std::vector<double>>> figures;

    std::uint64_t SeedOf(std::size_t run) const { return firstSeed + run; }
    // One figure over the runs of one settings file.
    std::vector<double> Column(std::size_t settings, std::size_t figure) const;
};

// Throws InputError when the seeds would go past the last seed, and what a
// failed run throws (WordedError).
SeedBatch RunSeedBatch(const scenario::Scenario& scenario, std::span<const SettingsChoice> settings,
                       std::uint64_t firstSeed, int runs, int jobs, std::FILE* progress);

}  // namespace thornbrake::cli
