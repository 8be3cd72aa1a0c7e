/*
 * Builds the text the plugin reads with override lines added, and updates the readings to match.
 * ApplyOverrides narrows the text and gathers a block of "Key=value" lines for each known section.
 * It inserts each block after that section's first header, or appends a new section at the end.
 * WithOverrides puts the new overrides ahead of earlier ones, rebuilds pluginText from fileText,
 * and updates each reading an override names.
 */
#include "app/settings/settings_text.h"

#include <algorithm>
#include <vector>

#include "settings/profile_reader.h"
#include "app/settings/ini_lines.h"
#include "settings/setting_lookup.h"

namespace thornbrake::app {
namespace {

std::string OverrideLine(const SettingOverride& entry) { return OverrideText(entry) + "\n"; }

}  // namespace

std::string ApplyOverrides(std::string_view original, std::span<const SettingOverride> overrides) {
    if (overrides.empty()) return std::string(original);
    // Lines cannot be inserted into UTF-16 as bytes; the 8-bit form reads the same.
    const std::string narrow = NarrowProfileText(original);
    const std::string_view fileText = narrow;
    std::string result(fileText);
    // Line offsets refer to fileText, which matches result until the first insertion.
    const std::vector<IniLine> lines = ScanIniLines(fileText);

    // Insert from the back so earlier offsets stay valid.
    struct Insertion {
        std::size_t offset;
        std::string text;
    };
    std::vector<Insertion> insertions;
    std::string appended;
    for (const std::string_view section : SettingSections()) {
        std::string block;
        for (const SettingOverride& entry : overrides) {
            const SettingSpec* key = FindSetting(entry.key);
            // An override whose key FindSetting does not know belongs to no section and never
            // reaches the text.
            if (key != nullptr && key->section == section) block += OverrideLine(entry);
        }
        if (block.empty()) continue;
        const IniLine* header = nullptr;
        for (const IniLine& line : lines) {
            // Only the first matching header is used, compared with SameProfileName rather than
            // exact spelling.
            if (line.kind == IniLine::Kind::Section && SameProfileName(line.name, section)) {
                header = &line;
                break;
            }
        }
        if (header == nullptr) {
            appended += "[" + std::string(section) + "]\n" + block;
            continue;
        }
        // A header on the last line with no newline after it would run into the first override
        // line, so a newline is put in front of the block.
        const bool endsWithoutNewline =
            header->endOffset == fileText.size() &&
            (fileText.empty() || (fileText.back() != '\n' && fileText.back() != '\r'));
        insertions.push_back({header->endOffset, (endsWithoutNewline ? "\n" : "") + block});
    }
    // Descending offsets: inserting at later positions first leaves every earlier offset pointing
    // at the same bytes.
    std::sort(insertions.begin(), insertions.end(),
              [](const Insertion& a, const Insertion& b) { return a.offset > b.offset; });
    for (const Insertion& insertion : insertions) result.insert(insertion.offset, insertion.text);
    if (!appended.empty()) {
        // An appended section header must start on its own line.
        if (!result.empty() && result.back() != '\n' && result.back() != '\r') result += "\n";
        result += appended;
    }
    return result;
}

std::string OverrideText(const SettingOverride& entry) { return entry.key + "=" + std::to_string(entry.value); }

report::SettingsAsRead WithOverrides(report::SettingsAsRead settings, std::span<const SettingOverride> overrides) {
    if (overrides.empty()) return settings;
    // ApplyOverrides puts every override first in its section, in order,
    // and the reader takes the first key of a name: the earliest override of
    // a key wins, the new ones before the ones already set.
    std::vector<SettingOverride> all(overrides.begin(), overrides.end());
    // Example: an existing TripChance=40 plus a new TripChance=10 gives all = [10, 40]; the text
    // and the find_if below both take 10.
    all.insert(all.end(), settings.overrides.begin(), settings.overrides.end());
    // Rebuilt from the unmodified file text rather than the previous pluginText, so earlier
    // overrides, kept in `all`, appear once instead of stacking.
    settings.pluginText = ApplyOverrides(settings.fileText.value_or(std::string()), all);
    for (SettingReading& reading : settings.readings) {
        const auto first = std::find_if(all.begin(), all.end(), [&](const SettingOverride& o) {
            return SameProfileName(o.key, reading.setting->key);
        });
        if (first == all.end()) continue;
        reading.value = first->value;
        reading.line = 0;
        reading.fromOverride = true;
    }
    // Readings are indexed by position, so this relies on there being one reading per
    // kSettingTable entry, in table order.
    std::array<std::int32_t, kSettingTable.size()> raw{};
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = settings.readings[i].value;
    settings.values = TypedSettings(raw);
    settings.overrides = std::move(all);
    return settings;
}

}  // namespace thornbrake::app
