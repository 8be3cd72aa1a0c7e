// What the commands share before any work starts: the scenario file read and
// checked, the settings text the plugin will read (with where it came from),
// the seed option, and every output checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include <CLI/CLI.hpp>

#include "output_paths.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::cli {

struct SettingsChoice {
    std::optional<std::string> fileText;  // the file as read, without the overrides; nullopt: no file
    std::string source;               // "a.ini", "no settings file", plus any overrides
    std::string file;                 // the settings file's name; empty for none
    std::size_t warnings = 0;         // what check-settings would warn about in it
};

// "settings: 13 warnings (thornbrake-sim check-settings FILE)" on `err`, when
// the settings file has any.
void NoteSettingsWarnings(const SettingsChoice& settings, std::FILE* err);

// Throws InputError when the file cannot be read or is a settings file, and
// ScenarioError for a mistake inside it.
scenario::Scenario ReadScenarioFile(const std::string& file);

// The settings file given on the command line, else the scenario's own, with
// the scenario's overrides on top. Throws InputError when unreadable.
SettingsChoice ChooseSettings(const scenario::Scenario& scenario, const std::string& commandLineFile);

struct CommandInputs {
    scenario::Scenario scenario;
    SettingsChoice settings;
};

// The scenario, its settings and the outputs, in that order, each checked
// before any run starts; no output may be one of the files read (the
// scenario, its settings, `vsFile`).
CommandInputs ReadCommandInputs(const std::string& scenarioFile, const std::string& settingsFile,
                                std::span<const Output> outputs, const std::string& vsFile = {});

// --seed, refused outside the seeds a scenario may give.
CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& help);

}  // namespace thornbrake::cli
