// Runs a scenario once with the plugin's real code and builds its report:
// the scenario runner drives the host and the director, the collector turns
// the calls into reactions as they happen, and the rest is gathered at the
// end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "run_report.h"
#include "sim/plugin_loader.h"
#include "sim/scenario/scenario.h"
#include "sim/trace_sink.h"
#include "tools/settings/settings_text.h"

namespace thornbrake::report {

struct ReportRequest {
    const scenario::Scenario* scenario = nullptr;
    std::uint64_t seed = 1;
    // The settings file's text as read; nullopt: no file. The scenario's
    // overrides are applied to it for the plugin.
    std::optional<std::string> settingsFile;
    std::string settingsSource;         // how the report names where the settings came from
    sim::TraceSink* trace = nullptr;    // also handed every call (a JSON Lines file, say)
    bool timeline = true;               // fold the timeline (stats leave it out)
    bool curves = false;                // sample the vitals for charts
    // How the plugin comes in; nullptr: the plugin linked in. Another loader
    // must read the text settings_tools::PluginSettingsText gives.
    sim::PluginLoader* plugin = nullptr;
};

// Throws sim::HostError if the plugin broke the host's rules; whatever the
// trace sink throws passes through.
RunReport BuildReport(const ReportRequest& request);

// The settings part alone, as a run would report them (stats name the
// settings of all their runs with it).
ReportSettings ReadReportSettings(const std::optional<std::string>& settingsFile,
                                  std::span<const settings_tools::SettingOverride> overrides, std::string source);


// A setting's raw value by key name. Throws std::logic_error for a name that
// is not one of the thirteen.
std::int32_t SettingValue(const ReportSettings& settings, std::string_view key);

}  // namespace thornbrake::report
