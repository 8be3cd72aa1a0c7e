// A million passes of the plugin in the simulator, the scenario replayed lap
// after lap (each lap a fresh world, the plugin running on), with resident
// memory measured after the first thousand passes and at the end. The plugin
// allocates nothing and the simulator keeps no trace here, so the two must
// agree to within a small fixed tolerance (pages the allocator or the C
// library touch late, not growth per pass).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/scenario_file.h"
#include "app/settings/settings_choice.h"
#include "resident_memory.h"
#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"

namespace thornbrake::hardening {
namespace {

constexpr std::int64_t kWarmUpPasses = 1'000;
constexpr std::int64_t kPasses = 1'000'000;
constexpr long kToleranceKiB = 256;

TEST(Soak, MillionPassesKeepResidentMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer resident memory measures its quarantine";
#endif
    const scenario::Scenario scenario = app::ReadScenarioFile(THORNBRAKE_SOAK_SCENARIO);
    ASSERT_GT(scenario.duration, 0.0);
    const report::SettingsAsRead settings = app::ChooseSettings(scenario, "");

    scenario::ScenarioRunner runner(scenario, {.seed = scenario.seed, .replay = true});
    sim::LinkedPlugin plugin(settings.pluginText);
    runner.Load(plugin);
    sim::ScriptHost& host = runner.Host();

    runner.Run(kWarmUpPasses);
    const long early = ResidentKiB();
    runner.Run(kPasses - kWarmUpPasses);
    const long late = ResidentKiB();
    ASSERT_GE(early, 0) << "/proc/self/statm is unreadable";

    const double hours = static_cast<double>(host.NowUs()) / 3.6e9;
    std::printf("soak: %s, %lld passes, %lld laps, %.1f h of game time\n", THORNBRAKE_SOAK_SCENARIO,
                static_cast<long long>(host.PassesCompleted()),
                static_cast<long long>(runner.Laps()), hours);
    std::printf("soak: resident %ld KiB after %lld passes, %ld KiB after %lld (%+ld KiB, tolerance %ld)\n",
                early, static_cast<long long>(kWarmUpPasses), late, static_cast<long long>(kPasses),
                late - early, kToleranceKiB);
    RecordProperty("resident_kib_after_warm_up", std::to_string(early));
    RecordProperty("resident_kib_at_end", std::to_string(late));

    EXPECT_EQ(host.PassesCompleted(), kPasses);
    EXPECT_GT(runner.Laps(), 0) << "the scenario never looped: not a soak";
    EXPECT_LE(late - early, kToleranceKiB);
}

}  // namespace
}  // namespace thornbrake::hardening
