// The thirteen settings as the plugin reads them, each with where it came
// from: the one shape that check-settings shows and that every run report
// holds. Filled by the front-end layer (app/settings), which reads the files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/setting_lookup.h"
#include "settings/settings.h"
#include "settings/settings_table.h"

namespace thornbrake::report {

struct SettingsWarning {
    int line = 0;  // 0: about the file as a whole
    std::string message;
};

struct SettingsAsRead {
    std::string source;                       // "scenarios/Thornbrake.ini", "no settings file", plus overrides
    std::string file;                         // the settings file as named; empty: none
    std::optional<std::string> fileText;      // its bytes as read; nullopt: no file
    std::vector<SettingOverride> overrides;   // set in place of the file's values, in order
    std::optional<std::string> pluginText;    // what the plugin reads: the file with the overrides; nullopt: nothing
    std::array<SettingReading, kSettingTable.size()> readings{};  // in read order
    std::vector<SettingsWarning> warnings;    // about the file, in line order (the first ones of a long list)
    std::size_t warningsInAll = 0;            // how many there are, before a long list was cut
    bool notText = false;                     // the file holds NUL bytes or other control characters
    Settings values{};                        // the record the plugin holds for these readings
};

// A switch as on or off with the number read ("on (1)", "off (0)", "on (2)"),
// anything else as its number.
std::string DescribeSettingValue(const SettingSpec& setting, std::int32_t raw);

// Whether the value read differs from the default. Compared on the raw value:
// a switch at 2 is on like its default 1, but it is not the default.
bool ChangedFromDefault(const SettingSpec& setting, std::int32_t raw);

}  // namespace thornbrake::report
