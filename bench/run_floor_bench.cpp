// What a run of a scenario costs against its floor: the very host calls that
// run made, recorded once and issued from a flat list to the minimal host.
// For each scenario, three benchmarks of the same seed:
//   Floor/<scenario>  the recorded calls alone (bench/host_call_replay.h)
//   Core/<scenario>   the simulator: host, director, world, decoder, the
//                     plugin's own code; no trace, no report
//   Run/<scenario>    a whole `run`: the report built while it runs
//                     (collector, missed contacts, curves, timeline) and
//                     written as text
// and, at the end, Core / Floor and Run / Floor from the medians of the CPU
// time (the machine may be shared; each benchmark runs on one thread).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/run_scenario.h"
#include "app/scenario_file.h"
#include "app/settings/settings_choice.h"
#include "bench/benchmark_main.h"
#include "bench/host_call_replay.h"
#include "bench/median_ratio_reporter.h"
#include "report/report_text.h"
#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"
#include "sim/trace_sink.h"

namespace thornbrake::bench {
namespace {

struct Loaded {
    std::string label;
    scenario::Scenario scenario;
    report::SettingsAsRead settings;
    HostCallReplay floor;
};

// Every game-operation call and every wait of a run, as the floor replays it;
// the registration calls of loading are not part of the play.
class FloorRecorder final : public sim::TraceSink {
public:
    explicit FloorRecorder(HostCallReplay& replay) : replay_(replay) {}

    void Write(const sim::CallRecord& record) override {
        if (record.kind == sim::CallKind::Wait) {
            replay_.AddWait(static_cast<std::uint32_t>(record.args[0]));
        } else if (record.kind == sim::CallKind::Operation && record.op != nullptr) {
            replay_.AddOperation(record.op->id, std::span(record.args).first(record.argCount));
        }
    }

private:
    HostCallReplay& replay_;
};

// The simulator core's run, optionally streaming every call to `sink`.
std::int64_t RunCore(const Loaded& loaded, sim::TraceSink* sink) {
    scenario::ScenarioRunner runner(loaded.scenario, {.seed = loaded.scenario.seed});
    runner.SetTrace(sink);
    sim::LinkedPlugin plugin(loaded.settings.pluginText);
    runner.Load(plugin);
    runner.Run();
    return runner.Host().PassesCompleted();
}

Loaded& Load(const std::string& label, const std::string& path) {
    // Kept for the whole program: the benchmarks refer to them.
    static std::vector<std::unique_ptr<Loaded>> all;
    auto loaded = std::make_unique<Loaded>();
    loaded->label = label;
    loaded->scenario = app::ReadScenarioFile(path);
    loaded->settings = app::ChooseSettings(loaded->scenario, "");
    FloorRecorder recorder(loaded->floor);
    RunCore(*loaded, &recorder);
    all.push_back(std::move(loaded));
    return *all.back();
}

void Floor(benchmark::State& state, const Loaded* loaded) {
    for (auto _ : state) benchmark::DoNotOptimize(loaded->floor.Issue());
    state.counters["host_ops"] = static_cast<double>(loaded->floor.OperationCount());
    state.counters["waits"] = static_cast<double>(loaded->floor.WaitCount());
}

void Core(benchmark::State& state, const Loaded* loaded) {
    std::int64_t passes = 0;
    for (auto _ : state) passes = RunCore(*loaded, nullptr);
    state.counters["passes"] = static_cast<double>(passes);
}

void Run(benchmark::State& state, const Loaded* loaded) {
    const scenario::Scenario& s = loaded->scenario;
    for (auto _ : state) {
        const report::RunReport report =
            app::RunScenario(s, loaded->settings, {.seed = s.seed, .timeline = true, .curves = true});
        const std::string text = report::FormatRun(report);
        benchmark::DoNotOptimize(text.data());
    }
}

void Register() {
    const std::vector<std::pair<std::string, std::string>> scenarios = {
        {"hour-mixed-field", std::string(THORNBRAKE_BENCH_SCENARIO_DIR) + "/hour-mixed-field.toml"},
        {"dense", std::string(THORNBRAKE_SCENARIO_DIR) + "/dense.toml"},
    };
    for (const auto& [label, path] : scenarios) {
        const Loaded* loaded = &Load(label, path);
        using Benchmark = void (*)(benchmark::State&, const Loaded*);
        const std::pair<std::string, Benchmark> kinds[] = {{"Floor/", Floor}, {"Core/", Core}, {"Run/", Run}};
        for (const auto& [kind, fn] : kinds) {
            benchmark::RegisterBenchmark((kind + label).c_str(), fn, loaded)->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace
}  // namespace thornbrake::bench

int main(int argc, char** argv) {
    using thornbrake::bench::MedianRatioReporter;
    MedianRatioReporter reporter({"Core", "Run"}, "Floor", MedianRatioReporter::Clock::Cpu);
    return thornbrake::bench::RunBenchmarkProgram(argc, argv, thornbrake::bench::Register, &reporter);
}
