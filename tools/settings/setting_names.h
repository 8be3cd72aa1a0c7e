// The settings table looked up the way the plugin's reader matches names.
#pragma once

#include <span>
#include <string_view>

#include "settings/settings_table.h"

namespace thornbrake::settings_tools {

// The four section names, in the order the table first uses them.
std::span<const std::string_view> SettingSections();

// The setting of that key name, compared regardless of case as the reader
// does; nullptr when there is none.
const SettingSpec* FindSetting(std::string_view key);

}  // namespace thornbrake::settings_tools
