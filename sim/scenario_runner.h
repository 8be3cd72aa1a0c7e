// Runs the plugin through a scenario on the simulated host: the host set up
// from the scenario (seed, frame time), the director moving the world before
// every frame, an optional observer right after it, and every host call,
// from loading to unloading, streamed to an optional trace sink. How the
// plugin is loaded is the front end's (sim/plugin_loader.h).
//
//   ScenarioRunner runner(scenario, {.seed = seed});
//   runner.SetTrace(&sink);          // optional, before Load
//   runner.Load(plugin);
//   runner.Run();
//   runner.Unload();                 // optional: the unregistration shows in the trace
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "sim/plugin_loader.h"
#include "sim/scenario/scenario.h"
#include "sim/scenario/scenario_director.h"
#include "sim/script_host.h"
#include "sim/trace_sink.h"

namespace thornbrake::scenario {

// Called every frame, after the director has moved the world and before the
// plugin's script runs.
using FrameObserver = std::function<void(const sim::WorldState& world, std::int64_t nowUs)>;

struct RunOptions {
    // Seeds the host and the director (the plants scattered).
    std::uint64_t seed = 1;
    // Replays the scenario lap after lap for as long as the run goes on: at
    // the end of each lap a new director (seeded one higher) sets the world
    // up afresh while the plugin runs on. For runs by passes.
    bool replay = false;
};

class ScenarioRunner {
public:
    // The world is set up for time 0. `scenario` must outlive the runner.
    // Throws sim::HostError if another simulated host exists.
    ScenarioRunner(const Scenario& scenario, RunOptions options);

    // Every host call from now on goes to `sink` (not owned; nullptr for
    // none). The host keeps no trace in memory.
    void SetTrace(sim::TraceSink* sink);
    // Called every frame from now on.
    void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

    // Throws sim::HostError if the plugin registered no script.
    void Load(sim::PluginLoader& plugin);
    // For the scenario's duration (whole milliseconds, rounded up), or until
    // `passes` more passes have ended. Throws sim::HostError when the plugin
    // broke the host's rules.
    void Run(std::optional<std::int64_t> passes = std::nullopt);
    void Unload();

    sim::ScriptHost& Host() { return host_; }
    const sim::WorldState& World() { return host_.State(); }
    // The current lap's director, with the world events it recorded.
    const ScenarioDirector& Director() const { return *director_; }
    // Laps finished and started afresh (with RunOptions::replay).
    std::int64_t Laps() const { return laps_; }

private:
    void Advance(sim::WorldState& world, std::int64_t nowUs);

    const Scenario& scenario_;
    RunOptions options_;
    FrameObserver observer_;
    sim::ScriptHost host_;
    std::unique_ptr<ScenarioDirector> director_;
    sim::PluginLoader* plugin_ = nullptr;
    std::int64_t lapUs_;
    std::int64_t lapStartUs_ = 0;
    std::int64_t laps_ = 0;
};

}  // namespace thornbrake::scenario
