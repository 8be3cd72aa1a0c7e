/*
 * Turns one raw setting value into text, calling switches on for any nonzero value, and compares
 * that value with the spec's fallback value.
 */
#include "report/settings_as_read.h"

namespace thornbrake::report {

std::string DescribeSettingValue(const SettingSpec& setting, std::int32_t raw) {
    if (setting.kind == SettingKind::Switch) {
        return std::string(raw != 0 ? "on" : "off") + " (" + std::to_string(raw) + ")";
    }
    return std::to_string(raw);
}

bool ChangedFromDefault(const SettingSpec& setting, std::int32_t raw) { return raw != setting.fallback; }

}  // namespace thornbrake::report
