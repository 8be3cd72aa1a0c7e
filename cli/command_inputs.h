// What the commands share before any work starts: the scenario file read and
// checked, the settings the plugin will read, the seed option, and every
// output checked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/output_paths.h"
#include "report/settings_as_read.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::cli {

// "settings: 13 warnings (thornbrake-sim check-settings FILE)" on `err`, when
// the settings file has any.
void NoteSettingsWarnings(const report::SettingsAsRead& settings, std::FILE* err);

struct CommandInputs {
    scenario::Scenario scenario;
    report::SettingsAsRead settings;
};

// The scenario, its settings and the outputs, in that order, each checked
// before any run starts; no output may be one of the files read (the
// scenario, its settings, `vsFile`).
CommandInputs ReadCommandInputs(const std::string& scenarioFile, const std::string& settingsFile,
                                std::span<const Output> outputs, const std::string& vsFile = {});

// --seed, refused outside the seeds a scenario may give.
CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& help);

}  // namespace thornbrake::cli
