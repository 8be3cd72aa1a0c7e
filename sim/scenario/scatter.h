// Plants scattered over patches from the run's seed, with the simulator's own
// generator, so that a seed places the same plants everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/scenario/scenario.h"

namespace thornbrake::scenario {

// The plants of one patch; `patchIndex` keeps patches apart under one seed.
std::vector<PlacedPlant> ScatterPatch(const Patch& patch, std::uint64_t seed,
                                      std::size_t patchIndex);

// The scenario's placed plants followed by every patch's, in file order.
std::vector<PlacedPlant> AllPlants(const Scenario& scenario, std::uint64_t seed);

}  // namespace thornbrake::scenario
