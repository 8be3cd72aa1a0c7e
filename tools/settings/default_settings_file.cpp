/*
 * Builds the default settings text from the settings table: a header, then each entry in table
 * order with a section heading, a note and Key=default. A heading is written whenever an entry's
 * section differs from the one before, so a section that comes back after another gets a second
 * heading.
 */
#include "tools/settings/default_settings_file.h"

#include <string_view>

#include "settings/settings_table.h"

namespace thornbrake::settings_tools {
namespace {

// Notes stand on lines of their own, starting with ';': the reader has no
// inline comments, so "TripChance=15 ; note" still reads 15 but
// "TripChance= ; 15" reads nothing.
constexpr std::string_view kHeader =
    "; Thornbrake settings\n"
    ";\n"
    "; Keep this file next to the game's executable, beside Thornbrake.asi. It is\n"
    "; read once, when the game loads the plugin: restart the game after editing it.\n"
    "; Every value is a whole number. A key that is missing, or written under\n"
    "; another section, or this whole file, takes the default shown, which is\n"
    "; also the value written below.\n"
    "; Lines that start with ';' are notes; the plugin ignores them. Write notes\n"
    "; on lines of their own: text after a value is not a note.\n"
    "; On/off switches: 0 is off, any other value (negative ones too) is on.\n"
    "; Values are not checked or limited: 0 and negative numbers are used as they\n"
    "; are, with the effects described for each key.\n";

// "; Key (default N)", then each line of the note indented under it.
std::string Note(const SettingSpec& spec) {
    // For a switch defaulting to 1, this gives "; Key (default 1, on/off)"; other kinds leave out
    // ", on/off".
    std::string note = std::string("; ") + spec.key + " (default " + std::to_string(spec.fallback) +
                       (spec.kind == SettingKind::Switch ? ", on/off)\n" : ")\n");
    std::string_view rest = spec.comment;
    // Each line of the comment becomes ";   line". For "a\nb\n" the pieces are "a", then "b", then
    // rest is empty and the loop stops, so a trailing newline adds no empty note line and an empty
    // comment adds none at all.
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

}  // namespace

std::string DefaultSettingsFile() {
    std::string text(kHeader);
    std::string_view section;
    for (const SettingSpec& spec : kSettingTable) {
        if (spec.section != section) {
            section = spec.section;
            text += "\n[" + std::string(section) + "]\n";
        }
        // A blank line separates each setting from the one above it.
        text += "\n" + Note(spec) + spec.key + "=" + std::to_string(spec.fallback) + "\n";
    }
    return text;
}

}  // namespace thornbrake::settings_tools
