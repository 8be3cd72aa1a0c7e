// check-settings' report as people read it, for the command line and the
// page alike.
#pragma once

#include <string>
#include <string_view>

#include "report/settings_as_read.h"

namespace thornbrake::app {

// The table of values, then one line per warning in the form
// "FILE:LINE: warning: ...", named `fileName`.
std::string FormatSettingsCheck(const report::SettingsAsRead& check, std::string_view fileName);

}  // namespace thornbrake::app
