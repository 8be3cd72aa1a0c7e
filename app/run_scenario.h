// One run of a scenario with the plugin's own code, and its report: the
// runner drives the host and the director, the report builder listens. The
// one way every front end runs a scenario for a report.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "report/run_report.h"
#include "report/settings_as_read.h"
#include "sim/plugin_loader.h"
#include "sim/scenario/scenario.h"
#include "sim/trace_sink.h"

namespace thornbrake::app {

struct RunRequest {
    std::uint64_t seed = 1;
    bool timeline = true;               // fold the timeline (statistics leave it out)
    bool curves = false;                // sample the vitals for charts
    sim::TraceSink* trace = nullptr;    // also handed every call (a JSON Lines file, say)
    // Called on every frame, outside the plugin's script: what it throws
    // ends the run there and passes through. A sink that failed, which may
    // not throw across the plugin's frames, stops the run this way.
    std::function<void()> betweenFrames = {};
    // How the plugin comes in; nullptr: the plugin linked in, reading
    // `settings.pluginText`. Another loader must read the same text.
    sim::PluginLoader* plugin = nullptr;
};

// Throws sim::HostError if the plugin broke the host's rules; whatever
// `betweenFrames` throws passes through.
report::RunReport RunScenario(const scenario::Scenario& scenario, const report::SettingsAsRead& settings,
                              const RunRequest& request);

// The summary figures of one run from `seed`, in report::EmptySummary()
// order: what statistics over many seeds gather.
std::vector<double> RunFigures(const scenario::Scenario& scenario, const report::SettingsAsRead& settings,
                               std::uint64_t seed);

}  // namespace thornbrake::app
