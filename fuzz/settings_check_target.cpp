/*
 * Fuzz check of app::CheckSettings on arbitrary input. It requires exactly one reading per
 * kSettingTable key, in table order, and each value must equal what ProfileIntFromText reads with
 * that key's fallback. Every reading and warning line must fall in 0..the number of scanned INI
 * lines, every warning must have a message, and warnings must be in line order. It returns an
 * empty string when all of these hold; otherwise it describes the first rule found broken.
 */
#include "settings_check_target.h"

#include <algorithm>

#include "settings/profile_reader.h"
#include "app/settings/ini_lines.h"
#include "app/settings/settings_check.h"

namespace thornbrake::fuzz {

std::string CheckSettingsChecker(std::string_view input) {
    const report::SettingsAsRead check = app::CheckSettings(input);
    const auto& keys = kSettingTable;
    if (check.readings.size() != keys.size()) return "not one reading per key";

    // A line of 0 is accepted alongside 1 up to the count of scanned lines.
    const int lastLine = static_cast<int>(app::ScanIniLines(input).size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SettingReading& reading = check.readings[i];
        const SettingSpec& key = keys[i];
        if (reading.setting != &key) return "readings out of read order at " + std::string(key.key);
        // The checker must report exactly what the plugin will read.
        if (reading.value != ProfileIntFromText(input, key.section, key.key, key.fallback)) {
            return "the value of " + std::string(key.key) + " differs from the plugin's reader";
        }
        if (reading.line < 0 || reading.line > lastLine) {
            return "the line of " + std::string(key.key) + " is outside the file";
        }
    }
    for (const report::SettingsWarning& warning : check.warnings) {
        if (warning.line < 0 || warning.line > lastLine) return "a warning points outside the file";
        if (warning.message.empty()) return "a warning without a message";
    }
    // Equal lines count as sorted, so several warnings may share a line.
    if (!std::is_sorted(check.warnings.begin(), check.warnings.end(),
                        [](const auto& a, const auto& b) { return a.line < b.line; })) {
        return "warnings out of line order";
    }
    return {};
}

}  // namespace thornbrake::fuzz
