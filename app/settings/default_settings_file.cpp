#include "app/settings/default_settings_file.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "settings/settings_table.h"

namespace thornbrake::app {
namespace {

// Notes stand on lines of their own, starting with ';': the reader has no
// inline comments, so "TripChance=15 ; note" still reads 15 but
// "TripChance= ; 15" reads nothing.
constexpr std::string_view kHeader =
    "; Thornbrake settings\n"
    ";\n"
    "; Keep this file next to the game's executable, beside Thornbrake.asi. It is\n"
    "; read once, when the game loads the plugin: restart the game after editing it.\n"
    "; Every value is a whole number. A key that is missing, or written under\n";
// The defaults' file says their values are the defaults; another file cannot.
constexpr std::string_view kDefaultsAreWritten =
    "; another section, or this whole file, takes the default shown, which is\n"
    "; also the value written below.\n";
constexpr std::string_view kDefaultsAreNoted =
    "; another section, or this whole file, takes the default in its note.\n";
constexpr std::string_view kHeaderEnd =
    "; Lines that start with ';' are notes; the plugin ignores them. Write notes\n"
    "; on lines of their own: text after a value is not a note.\n"
    "; On/off switches: 0 is off, any other value (negative ones too) is on.\n"
    "; Values are not checked or limited: 0 and negative numbers are used as they\n"
    "; are, with the effects described for each key.\n";

// "; Key (default N)", then each line of the note indented under it.
std::string Note(const SettingSpec& setting) {
    std::string note = std::string("; ") + setting.key + " (default " + std::to_string(setting.fallback) +
                       (setting.kind == SettingKind::Switch ? ", on/off)\n" : ")\n");
    std::string_view rest = setting.comment;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        note += ";   ";
        note += rest.substr(0, end);
        note += '\n';
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return note;
}

std::string CommentedFile(std::string_view defaultsLine, std::span<const std::int32_t> values) {
    std::string text = std::string(kHeader) + std::string(defaultsLine) + std::string(kHeaderEnd);
    std::string_view section;
    std::size_t i = 0;
    for (const SettingSpec& setting : kSettingTable) {
        if (setting.section != section) {
            section = setting.section;
            text += "\n[" + std::string(section) + "]\n";
        }
        text += "\n" + Note(setting) + setting.key + "=" + std::to_string(values[i++]) + "\n";
    }
    return text;
}

}  // namespace

std::string DefaultSettingsFile() {
    std::vector<std::int32_t> defaults;
    for (const SettingSpec& setting : kSettingTable) defaults.push_back(setting.fallback);
    return CommentedFile(kDefaultsAreWritten, defaults);
}

std::string CommentedSettingsFile(std::span<const std::int32_t> values) {
    if (values.size() != std::size(kSettingTable)) {
        throw std::logic_error("a commented settings file needs every setting's value");
    }
    return CommentedFile(kDefaultsAreNoted, values);
}

}  // namespace thornbrake::app
