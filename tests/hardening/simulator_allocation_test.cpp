// Once a run is going, the simulator allocates nothing per pass either: the
// host, the director, the world and its plant index, the decoder, with the
// plugin linked in, through 20,000 passes of walking, running and riding
// through the hour-long field (probes at every point, reactions of every
// kind, a mission), counted after a warm-up that lets the index and the
// world's strings take their room.
#include <gtest/gtest.h>

#include "app/scenario_file.h"
#include "app/settings/settings_choice.h"
#include "counting_allocator.h"
#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"

namespace thornbrake::hardening {
namespace {

TEST(SimulatorAllocation, TwentyThousandPassesOfTheHourAllocateNothing) {
    const scenario::Scenario scenario = app::ReadScenarioFile(THORNBRAKE_HOUR_SCENARIO);
    const report::SettingsAsRead settings = app::ChooseSettings(scenario, "");
    scenario::ScenarioRunner runner(scenario, {.seed = scenario.seed});
    sim::LinkedPlugin plugin(settings.pluginText);
    runner.Load(plugin);
    runner.Run(2'000);

    StartCountingAllocations();
    runner.Run(20'000);
    const AllocationCounts counts = StopCountingAllocations();

    EXPECT_EQ(counts.allocations, 0u);
    EXPECT_EQ(counts.releases, 0u);
    // The passes counted were the varied middle of the hour, not a standstill.
    EXPECT_GT(runner.Host().NowMs(), 600'000);
}

}  // namespace
}  // namespace thornbrake::hardening
