/*
 * Builds the settings text a run hands the plugin. ApplyOverrides narrows the file to its 8-bit
 * form and scans its lines. For each section with overrides, it inserts "Key=value" lines right
 * after that section's first header, or appends a new section when the file has none.
 * PluginSettingsText chooses between no text at all and that overridden text, and SettingsTextFor
 * reads the file in binary before handing it on.
 */
#include "tools/settings/settings_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "settings/profile_reader.h"
#include "tools/settings/ini_lines.h"
#include "tools/settings/setting_names.h"

namespace thornbrake::settings_tools {
namespace {

std::string OverrideLine(const SettingOverride& entry) {
    return entry.key + "=" + std::to_string(entry.value) + "\n";
}

}  // namespace

std::string ApplyOverrides(std::string_view original, std::span<const SettingOverride> overrides) {
    // The text is narrowed only when there is something to insert, so a UTF-16 file with no
    // overrides comes back still in UTF-16.
    if (overrides.empty()) return std::string(original);
    // Lines cannot be inserted into UTF-16 as bytes; the 8-bit form reads the same.
    const std::string narrow = NarrowProfileText(original);
    const std::string_view fileText = narrow;
    std::string result(fileText);
    const std::vector<IniLine> lines = ScanIniLines(fileText);

    // Insert from the back so earlier offsets stay valid.
    struct Insertion {
        std::size_t offset;
        std::string text;
    };
    std::vector<Insertion> insertions;
    std::string appended;
    // Blocks follow SettingSections order, and within a block the overrides keep their given
    // order; an override whose key FindSetting does not know joins no block and is dropped.
    for (const std::string_view section : SettingSections()) {
        std::string block;
        for (const SettingOverride& entry : overrides) {
            const SettingSpec* key = FindSetting(entry.key);
            if (key != nullptr && key->section == section) block += OverrideLine(entry);
        }
        if (block.empty()) continue;
        const IniLine* header = nullptr;
        for (const IniLine& line : lines) {
            if (line.kind == IniLine::Kind::Section && SameProfileName(line.name, section)) {
                header = &line;
                break;
            }
        }
        if (header == nullptr) {
            appended += "[" + std::string(section) + "]\n" + block;
            continue;
        }
        // A header on the last line with no newline would fuse with the first inserted key; "[A]"
        // at the end becomes "[A]\nK=1\n".
        const bool endsWithoutNewline =
            header->endOffset == fileText.size() &&
            (fileText.empty() || (fileText.back() != '\n' && fileText.back() != '\r'));
        insertions.push_back({header->endOffset, (endsWithoutNewline ? "\n" : "") + block});
    }
    // Inserting at the largest offset first leaves every smaller offset where the scan found it.
    std::sort(insertions.begin(), insertions.end(),
              [](const Insertion& a, const Insertion& b) { return a.offset > b.offset; });
    for (const Insertion& insertion : insertions) result.insert(insertion.offset, insertion.text);
    if (!appended.empty()) {
        // Keeps an appended header from landing on the file's unterminated last line.
        if (!result.empty() && result.back() != '\n' && result.back() != '\r') result += "\n";
        result += appended;
    }
    return result;
}

std::optional<std::string> PluginSettingsText(const std::optional<std::string>& fileText,
                                              std::span<const SettingOverride> overrides) {
    // An override with no file applies to empty text, so every block is appended as a new section.
    if (!fileText && overrides.empty()) return std::nullopt;
    return ApplyOverrides(fileText.value_or(std::string()), overrides);
}

std::optional<std::string> SettingsTextFor(const std::filesystem::path& settingsFile,
                                           std::span<const SettingOverride> overrides) {
    std::optional<std::string> text;
    if (!settingsFile.empty()) {
        // Binary mode keeps UTF-16 bytes and carriage returns as the reader will see them.
        std::ifstream in(settingsFile, std::ios::binary);
        if (!in) throw std::runtime_error(settingsFile.string() + ": cannot read the settings file");
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    return PluginSettingsText(text, overrides);
}

}  // namespace thornbrake::settings_tools
