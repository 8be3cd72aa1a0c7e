// How fast the simulator runs the plugin through a scenario, on one core:
// the simulated host and the director alone (trace off), and a whole run as
// `stats` makes it (the event collector taking every call). Each iteration is
// the scenario's full duration; the counters give passes and game seconds per
// wall-clock second, and the wall-clock time of 108,000 passes (an hour of
// play at 30 frames per second when nothing waits).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/run_scenario.h"
#include "app/scenario_file.h"
#include "app/settings/settings_choice.h"
#include "bench/benchmark_main.h"
#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"

namespace thornbrake::bench {
namespace {

constexpr double kHourOfPasses = 108'000;

struct Loaded {
    scenario::Scenario scenario;
    report::SettingsAsRead settings;
};

Loaded Load(const std::string& name) {
    Loaded loaded{app::ReadScenarioFile(std::string(THORNBRAKE_SCENARIO_DIR) + "/" + name), {}};
    loaded.settings = app::ChooseSettings(loaded.scenario, "");
    return loaded;
}

void Report(benchmark::State& state, double passes, double gameSeconds) {
    using benchmark::Counter;
    state.counters["passes_per_s"] = Counter(passes, Counter::kIsRate);
    state.counters["game_s_per_s"] = Counter(gameSeconds, Counter::kIsRate);
    // Seconds per pass, scaled to an hour of passes.
    state.counters["s_per_108k_passes"] =
        Counter(passes / kHourOfPasses, Counter::kIsRate | Counter::kInvert);
}

void SimulatorCore(benchmark::State& state, const std::string& name) {
    const Loaded loaded = Load(name);
    double passes = 0;
    double gameSeconds = 0;
    std::uint64_t seed = loaded.scenario.seed;
    for (auto _ : state) {
        scenario::ScenarioRunner runner(loaded.scenario, {.seed = seed++});
        sim::LinkedPlugin plugin(loaded.settings.pluginText);
        runner.Load(plugin);
        runner.Run();
        passes += static_cast<double>(runner.Host().PassesCompleted());
        gameSeconds += static_cast<double>(runner.Host().NowUs()) / 1.0e6;
    }
    Report(state, passes, gameSeconds);
}

void ScenarioRun(benchmark::State& state, const std::string& name) {
    const Loaded loaded = Load(name);
    double passes = 0;
    double gameSeconds = 0;
    std::uint64_t seed = loaded.scenario.seed;
    for (auto _ : state) {
        const report::RunReport result =
            app::RunScenario(loaded.scenario, loaded.settings, {.seed = seed++, .timeline = false});
        passes += static_cast<double>(result.scenario.passes);
        gameSeconds += result.scenario.seconds;
    }
    Report(state, passes, gameSeconds);
}

void Register() {
    for (const std::string name : {"default.toml", "dense.toml"}) {
        benchmark::RegisterBenchmark(("SimulatorCore/" + name).c_str(), SimulatorCore, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("ScenarioRun/" + name).c_str(), ScenarioRun, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

}  // namespace
}  // namespace thornbrake::bench

int main(int argc, char** argv) {
    return thornbrake::bench::RunBenchmarkProgram(argc, argv, thornbrake::bench::Register);
}
