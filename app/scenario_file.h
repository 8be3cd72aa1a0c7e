// Reading a scenario file the user named, with the mistakes every front end
// tells alike.
#pragma once

#include <string>

#include "sim/scenario/scenario.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::app {

// Throws InputError when the file cannot be read, SettingsFileNotScenario
// when it is a settings file, and scenario::ScenarioError for a mistake
// inside it.
scenario::Scenario ReadScenarioFile(const std::string& file, const scenario::ParseOptions& options = {});

}  // namespace thornbrake::app
