// The settings text a run hands to the plugin: the settings file as written,
// with the scenario's (or a sweep's) values put where the plugin's reader
// finds them first.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "report/settings_as_read.h"
#include "settings/setting_lookup.h"

namespace thornbrake::app {

// Each override becomes a "Key=value" line right after the first section
// header of its section (the reader searches only that section, and takes the
// first key of a name in it); a section the file lacks is appended. Nothing
// else of the file changes, so every other key reads as before. A UTF-16 file
// comes back in the 8-bit form the reader turns it into.
std::string ApplyOverrides(std::string_view fileText, std::span<const SettingOverride> overrides);

// "TripChance=40".
std::string OverrideText(const SettingOverride& entry);

// `settings` with `overrides` set on top of whatever it already sets (on the
// same key, the new value wins): the readings and values they change and the
// text the plugin reads. The file's warnings stay the file's; the source is
// the caller's to name.
report::SettingsAsRead WithOverrides(report::SettingsAsRead settings, std::span<const SettingOverride> overrides);

}  // namespace thornbrake::app
