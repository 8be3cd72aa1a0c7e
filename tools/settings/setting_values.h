// The settings a run reads, with where each value comes from, and the one way
// the tools show a value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_table.h"
#include "tools/settings/settings_check.h"
#include "tools/settings/settings_text.h"

namespace thornbrake::settings_tools {

// A switch as on or off with the number read ("on (1)", "off (0)", "on (2)"),
// anything else as its number.
std::string DescribeSettingValue(const SettingSpec& setting, std::int32_t raw);

// Whether the value read differs from the default. Compared on the raw value:
// a switch at 2 is on like its default 1, but it is not the default.
bool ChangedFromDefault(const SettingSpec& setting, std::int32_t raw);

// The thirteen values of a run, in read order: the scenario's overrides over
// the settings file (nullopt: no file), as the plugin reads the combined text.
// A value an override sets has `fromOverride` set and line 0; otherwise the
// line is the file's, 0 when the default applies.
std::vector<SettingReading> ReadRunSettings(std::optional<std::string_view> fileText,
                                            std::span<const SettingOverride> overrides);

}  // namespace thornbrake::settings_tools
