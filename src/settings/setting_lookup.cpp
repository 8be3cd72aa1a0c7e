#include "settings/setting_lookup.h"

#include <algorithm>
#include <array>

#include "settings/profile_reader.h"

namespace thornbrake {
namespace {

constexpr std::size_t CountSections() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
        if (i == 0 || std::string_view(kSettingTable[i].section) != kSettingTable[i - 1].section) ++count;
    }
    return count;
}

// A section's settings stand together in the table, so a new section starts
// wherever the section name changes.
constexpr auto kSections = [] {
    std::array<std::string_view, CountSections()> sections{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kSettingTable.size(); ++i) {
        if (i == 0 || std::string_view(kSettingTable[i].section) != kSettingTable[i - 1].section) {
            sections[n++] = kSettingTable[i].section;
        }
    }
    return sections;
}();

constexpr bool AllDistinct() {
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        for (std::size_t j = i + 1; j < kSections.size(); ++j) {
            if (kSections[i] == kSections[j]) return false;
        }
    }
    return true;
}
static_assert(AllDistinct(), "a section's settings must stand together in kSettingTable");

}  // namespace

std::span<const std::string_view> SettingSections() { return kSections; }

const SettingSpec* FindSetting(std::string_view key) {
    const auto found = std::find_if(kSettingTable.begin(), kSettingTable.end(),
                                    [&](const SettingSpec& setting) { return SameProfileName(setting.key, key); });
    return found == kSettingTable.end() ? nullptr : &*found;
}

std::size_t SettingIndex(const SettingSpec& setting) {
    return static_cast<std::size_t>(&setting - kSettingTable.data());
}

const SettingSpec& SettingOf(std::int32_t Settings::*field) {
    // The record read from values that are each setting's own place in the
    // table tells which setting fills which field.
    static const Settings places = SettingsFromReads([](auto index) { return static_cast<std::int32_t>(index); });
    return kSettingTable[static_cast<std::size_t>(places.*field)];
}

Settings TypedSettings(std::span<const std::int32_t, kSettingTable.size()> raw) {
    return SettingsFromReads([&](auto index) { return raw[index]; });
}

}  // namespace thornbrake
