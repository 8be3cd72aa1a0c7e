// Runs a scenario once with the plugin's real code and builds its report:
// the scenario runner drives the host and the director, the collector turns
// the calls into reactions as they happen, and the rest is gathered at the
// end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run_report.h"
#include "sim/plugin_loader.h"
#include "sim/scenario/scenario.h"
#include "sim/trace_sink.h"

namespace thornbrake::report {

struct ReportRequest {
    const scenario::Scenario* scenario = nullptr;
    std::uint64_t seed = 1;
    // The settings file's text as the plugin will read it; nullopt: no file.
    std::optional<std::string> settingsText;
    std::string settingsSource;         // how the report names where the text came from
    sim::TraceSink* trace = nullptr;    // also handed every call (a JSON Lines file, say)
    bool timeline = true;               // fold the timeline (stats leave it out)
    bool curves = false;                // sample the vitals for charts
    // How the plugin comes in; nullptr: the plugin linked in, reading
    // settingsText. Another loader must read the same text.
    sim::PluginLoader* plugin = nullptr;
};

// Throws sim::HostError if the plugin broke the host's rules; whatever the
// trace sink throws passes through.
RunReport BuildReport(const ReportRequest& request);

// The settings part alone, as a run would report them (stats name the
// settings of all their runs with it).
ReportSettings ReadReportSettings(const std::optional<std::string>& settingsText, std::string source);

// A setting's raw value by key name; 0 for a name that is not one of the
// thirteen.
std::int32_t SettingValue(const ReportSettings& settings, std::string_view key);

}  // namespace thornbrake::report
