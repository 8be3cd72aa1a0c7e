// What the plugin will make of a settings file: the thirteen values exactly as
// its reader reads them, where each comes from, and warnings about everything
// the reader silently ignores or reads differently from how it looks.
#pragma once

#include <string_view>

#include "report/settings_as_read.h"

namespace thornbrake::app {

// The readings, warnings and values of `text`; `source` and `file` are left
// for the caller to name.
report::SettingsAsRead CheckSettings(std::string_view text);

}  // namespace thornbrake::app
