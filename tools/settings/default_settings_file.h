// The commented settings file holding every default, made from the settings
// table. The shipped file and the scenarios' copy are exactly this text
// (thornbrake-sim check-settings --write-default FILE writes it).
#pragma once

#include <string>

namespace thornbrake::settings_tools {

std::string DefaultSettingsFile();

}  // namespace thornbrake::settings_tools
