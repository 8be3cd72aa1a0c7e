// What the commands share before any work starts: the scenario file read and
// checked, the settings the plugin will read, the seed option, and every
// output checked.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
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
    OutputFiles outputs;
};

// The scenario, its settings and the outputs, in that order, each checked
// before any run starts, and the outputs opened; no output may be one of
// the files read (the scenario, its settings, `vsFile`). Standard output
// is `out`.
CommandInputs ReadCommandInputs(const std::string& scenarioFile, const std::string& settingsFile,
                                std::span<const Output> outputs, std::FILE* out, const std::string& vsFile = {});

// Refuses an empty value ("--json ''") for each of `options`: a file option
// names a file, and an empty one is a mistake, never "not given".
void NeedFileNames(CLI::App& command, std::initializer_list<const char*> options);

// --seed, refused outside the seeds a scenario may give.
CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& help);

}  // namespace thornbrake::cli
