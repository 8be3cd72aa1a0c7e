// The settings table looked up the way the plugin's reader matches names, and
// the records the tools keep of settings: a value set in place of the file's,
// and a value with where it came from. Not part of the plugin itself, which
// reads through constant indices only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"
#include "settings/settings_table.h"

namespace thornbrake {

// The four section names, in the order the table first uses them.
std::span<const std::string_view> SettingSections();

// The setting of that key name, compared regardless of case as the reader
// does; nullptr when there is none.
const SettingSpec* FindSetting(std::string_view key);

// The setting's place in kSettingTable.
std::size_t SettingIndex(const SettingSpec& setting);

// The setting a whole-number field of the record is read from.
const SettingSpec& SettingOf(std::int32_t Settings::*field);

// One settings key set in place of what the settings file says (a
// scenario's [overrides], a sweep's value).
struct SettingOverride {
    std::string key;  // one of the thirteen key names, spelled as the plugin reads it
    std::int32_t value = 0;
};

// A setting's value as the plugin reads it, and where it came from.
struct SettingReading {
    const SettingSpec* setting = nullptr;
    std::int32_t value = 0;     // the raw 32-bit value read (a switch written 2 is 2)
    int line = 0;               // the settings file's line; 0 when not from the file
    bool fromOverride = false;  // set in place of the file's (then line is 0)
};

// The record the plugin holds for these raw values, given in table order.
Settings TypedSettings(std::span<const std::int32_t, kSettingTable.size()> raw);

}  // namespace thornbrake
