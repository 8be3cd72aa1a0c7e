/*
 * Describes setting values and reads a run's settings: the file text is checked as the plugin
 * would read it, then each setting named by a scenario override takes that override's value.
 */
#include "tools/settings/setting_values.h"

#include <algorithm>

#include "settings/profile_reader.h"

namespace thornbrake::settings_tools {

std::string DescribeSettingValue(const SettingSpec& setting, std::int32_t raw) {
    if (setting.kind == SettingKind::Switch) {
        // A switch reads as "on (3)" or "off (0)"; any non-zero value is on.
        return std::string(raw != 0 ? "on" : "off") + " (" + std::to_string(raw) + ")";
    }
    return std::to_string(raw);
}

bool ChangedFromDefault(const SettingSpec& setting, std::int32_t raw) { return raw != setting.fallback; }

std::vector<SettingReading> ReadRunSettings(std::optional<std::string_view> fileText,
                                            std::span<const SettingOverride> overrides) {
    // A missing file is checked as empty text, so every reading still comes from CheckSettings.
    std::vector<SettingReading> readings = CheckSettings(fileText.value_or("")).readings;
    for (SettingReading& reading : readings) {
        // ApplyOverrides puts every override first in its section, in the
        // scenario's order, and the reader takes the first key of a name.
        const auto first = std::find_if(overrides.begin(), overrides.end(), [&](const SettingOverride& o) {
            // Names are matched with the profile reader's own comparison, not an exact string
            // compare.
            return SameProfileName(o.key, reading.setting->key);
        });
        if (first == overrides.end()) continue;
        reading.value = first->value;
        reading.line = 0;
        reading.fromOverride = true;
    }
    return readings;
}

}  // namespace thornbrake::settings_tools
