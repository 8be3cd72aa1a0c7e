// The settings text a scenario run hands to the simulated host: the settings
// file as written, with the scenario's inline overrides put where the plugin's
// reader finds them first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace thornbrake::settings_tools {

// One settings key set inline, in place of what the settings file says.
struct SettingOverride {
    std::string key;  // one of the thirteen key names, spelled as the plugin reads it
    std::int32_t value = 0;
};

// Each override becomes a "Key=value" line right after the first section
// header of its section (the reader searches only that section, and takes the
// first key of a name in it); a section the file lacks is appended. Nothing
// else of the file changes, so every other key reads as before. A UTF-16 file
// comes back in the 8-bit form the reader turns it into.
std::string ApplyOverrides(std::string_view fileText, std::span<const SettingOverride> overrides);

// What the plugin reads in a run: the settings file's text (nullopt: no
// file) with the scenario's overrides applied, or nullopt when there is
// neither (the plugin then reads every default).
std::optional<std::string> PluginSettingsText(const std::optional<std::string>& fileText,
                                              std::span<const SettingOverride> overrides);

// PluginSettingsText of the file at `settingsFile` (none when empty). Throws
// std::runtime_error when the file cannot be read.
std::optional<std::string> SettingsTextFor(const std::filesystem::path& settingsFile,
                                           std::span<const SettingOverride> overrides);

}  // namespace thornbrake::settings_tools
