// check-settings' report as people read it, for the command line and the
// page alike.
#pragma once

#include <string>
#include <string_view>

#include "app/settings/setting_effects.h"
#include "report/settings_as_read.h"

namespace thornbrake::app {

// The table of values, what they do, then one line per warning in the form
// "FILE:LINE: warning: ...", named `fileName`.
std::string FormatSettingsCheck(const report::SettingsAsRead& check, std::string_view fileName);

// "What these settings do": one line per reaction and fact, a '*' before
// those that differ from the defaults, the defaults' amounts beside them.
std::string FormatEffects(const SettingsEffects& effects);

}  // namespace thornbrake::app
