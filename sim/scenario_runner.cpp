/*
 * Wires a scenario to the simulated host. The constructor seeds the host and a director from the
 * run options, sets the world up for time 0, and installs Advance as the frame hook, so the
 * director moves the world before each frame's script. Load checks that the plugin registered a
 * script, Run steps frames, and Unload reaches the loader at most once.
 */
#include "sim/scenario_runner.h"

#include <algorithm>
#include <utility>

namespace thornbrake::scenario {
namespace {

sim::HostOptions HostOptionsFor(const Scenario& scenario, const RunOptions& options) {
    sim::HostOptions host;
    host.seed = options.seed;
    host.frameUs = scenario.frameTimeUs;
    host.recordTrace = false;  // the sink, if any, takes every call
    return host;
}

}  // namespace

// Members initialise in declaration order, with options_ before host_, so HostOptionsFor reads the
// moved-in options_ rather than the moved-from parameter.
ScenarioRunner::ScenarioRunner(const Scenario& scenario, RunOptions options)
    : scenario_(scenario),
      options_(std::move(options)),
      host_(HostOptionsFor(scenario, options_)),
      director_(std::make_unique<ScenarioDirector>(scenario, options_.seed)),
      // A lap is at least one frame, so a replay always moves on.
      lapUs_(std::max(DurationUs(scenario), scenario.frameTimeUs)) {
    director_->SetUp(host_.State());
    host_.SetFrameHook([this](sim::WorldState& world, std::int64_t nowUs) { Advance(world, nowUs); });
}

void ScenarioRunner::Advance(sim::WorldState& world, std::int64_t nowUs) {
    // Example: with lapUs_ 5'000'000 and 33'333 us frames, the frame at 5'033'283 starts lap 1,
    // seeded with the run seed plus one, and the director restarts from time 0.
    if (options_.replay && nowUs - lapStartUs_ >= lapUs_) {
        lapStartUs_ = nowUs;
        ++laps_;
        director_ = std::make_unique<ScenarioDirector>(scenario_, options_.seed + static_cast<std::uint64_t>(laps_));
        director_->SetUp(world);
    }
    director_->Advance(world, nowUs - lapStartUs_);
    if (observer_) observer_(world, nowUs);
}

void ScenarioRunner::SetTrace(sim::TraceSink* sink) { host_.GetTrace().SetSink(sink); }

void ScenarioRunner::Load(sim::PluginLoader& plugin) {
    plugin.Load(host_);
    plugin_ = &plugin;
    if (host_.Status() != sim::ScriptStatus::Registered) {
        throw sim::HostError("the plugin registered no script while loading");
    }
}

void ScenarioRunner::Run(std::optional<std::int64_t> passes) {
    if (passes) {
        host_.RunPasses(*passes);
    } else {
        // The host's clock runs whole frames; the run lasts at least the
        // duration, to the millisecond.
        host_.RunForMs((DurationUs(scenario_) + 999) / 1000);
    }
}

void ScenarioRunner::Unload() {
    if (plugin_ == nullptr) return;
    // Clearing plugin_ before unloading makes a second Unload do nothing.
    sim::PluginLoader* plugin = std::exchange(plugin_, nullptr);
    plugin->Unload(host_);
}

}  // namespace thornbrake::scenario
