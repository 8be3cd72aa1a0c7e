// Which settings a run of a scenario reads: the file the user named, else the
// scenario's own, else none; with the scenario's overrides on top. Read and
// checked once; every run of it, and its report, use the result.
#pragma once

#include <optional>
#include <string>

#include "report/settings_as_read.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::app {

// The text of a settings file the user named. Throws InputError when it
// cannot be read, is larger than a settings file may be, or is named as a
// scenario (.toml): every front end refuses the same files.
std::string ReadSettingsFile(const std::string& file);

// `chosenFile` (the user's choice over the scenario's; empty: the scenario's
// own). Throws InputError when the file cannot be read or is a scenario.
report::SettingsAsRead ChooseSettings(const scenario::Scenario& scenario, const std::string& chosenFile);

// The same with the file's text at hand (nullopt: no settings file), named
// `file` where the settings say where they came from.
report::SettingsAsRead SettingsFromText(const scenario::Scenario& scenario, const std::optional<std::string>& text,
                                        const std::string& file);

// A settings file's text as named `file`, with nothing on top: what
// check-settings shows.
report::SettingsAsRead SettingsOfFile(const std::string& file, const std::string& text);

// No file at all: every default.
report::SettingsAsRead NoSettingsFile();

}  // namespace thornbrake::app
