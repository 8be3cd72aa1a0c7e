// Many seeds of one scenario under one or more settings, spread over worker
// processes on every core, with a progress bar.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "app/seed_batch.h"
#include "report/settings_as_read.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::cli {

// Throws InputError when the seeds would go past the last seed, and what a
// failed run throws (WordedError).
app::SeedBatch RunSeedBatch(const scenario::Scenario& scenario, std::span<const report::SettingsAsRead> settings,
                            std::uint64_t firstSeed, int runs, int jobs, std::FILE* progress);

}  // namespace thornbrake::cli
