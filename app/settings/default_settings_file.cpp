/*
 * Writes the settings file as text: a fixed header, then each settings-table entry in order. Each
 * entry gets its section header when the section changes, a note with key, default and
 * description, and the key=value line. One SettingsEffects, worked out from all the values, feeds
 * every value's note. DefaultSettingsFile passes every table default. CommentedSettingsFile takes
 * the caller's values, one per table entry.
 */
#include "app/settings/default_settings_file.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/settings/setting_effects.h"
#include "app/settings/setting_notes.h"
#include "settings/setting_lookup.h"
#include "settings/settings_table.h"

namespace thornbrake::app {
namespace {

// Notes stand on lines of their own, starting with ';': the reader has no
// inline comments, so "TripChance=15 ; note" still reads 15 but
// "TripChance= ; 15" reads nothing.
constexpr std::string_view kHeader =
    "; Thornbrake settings\n"
    ";\n"
    "; Put this file in the game's folder, next to the game's executable (the\n"
    "; folder the game starts in). The plugin reads it from there even when your\n"
    "; ASI loader takes Thornbrake.asi from a scripts or plugins folder: a copy\n"
    "; beside the .asi there is not read, and the plugin then uses every default.\n"
    "; It is read once, when the game loads the plugin: restart the game after\n"
    "; editing it.\n"
    "; Every value is a whole number. A key that is missing, or written under\n";
// The defaults' file says their values are the defaults; another file cannot.
constexpr std::string_view kDefaultsAreWritten =
    "; another section, or this whole file, takes the default shown, which is\n"
    "; also the value written below.\n";
// CommentedSettingsFile uses this wording because with other values the value written may not be
// the default.
constexpr std::string_view kDefaultsAreNoted =
    "; another section, or this whole file, takes the default in its note.\n";
constexpr std::string_view kHeaderEnd =
    "; Lines that start with ';' are notes; the plugin ignores them. Write notes\n"
    "; on lines of their own: text after a value is not a note.\n"
    "; On/off switches: 0 is off, any other value (negative ones too) is on.\n"
    "; Values are not checked or limited: 0 and negative numbers are used as they\n"
    "; are, with the effects described for each key.\n";

// Notes are wrapped so that the text plus the four-character ";   " prefix from NoteLines fits
// this width.
constexpr std::size_t kNoteWidth = 76;

// Each line of `text` as a note line indented under its key.
std::string NoteLines(std::string_view text) {
    std::string note;
    // Empty text gives no lines, and a trailing newline ends the loop without an extra empty note
    // line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        note += ";   ";
        note += text.substr(0, end);
        note += '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return note;
}

// `sentence` broken between words into lines that fit the notes' width.
std::string Wrapped(std::string_view sentence) {
    std::string text;
    std::size_t lineLength = 0;
    while (!sentence.empty()) {
        const std::size_t space = sentence.find(' ');
        const std::string_view word = sentence.substr(0, space);
        // The limit is kNoteWidth - 4 = 72 characters of text, leaving room for the prefix. A word
        // longer than that is not split and stands alone on its line.
        if (lineLength > 0 && lineLength + 1 + word.size() > kNoteWidth - 4) {
            text += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text += word;
        lineLength += word.size();
        if (space == std::string_view::npos) break;
        sentence.remove_prefix(space + 1);
    }
    return text;
}

// "; Key (default N)", the note with its numbers, and, for a value that is
// not the default, what that value does.
std::string Note(const SettingSpec& setting, std::int32_t value, const SettingsEffects& effects) {
    // Switches add "on/off" to the heading, as in "(default 1, on/off)".
    std::string note = std::string("; ") + setting.key + " (default " + std::to_string(setting.fallback) +
                       (setting.kind == SettingKind::Switch ? ", on/off)\n" : ")\n");
    note += NoteLines(FillNote(setting.comment));
    // A value equal to the default adds no value note, so the defaults' file carries only the
    // standing notes.
    if (value != setting.fallback) note += NoteLines(Wrapped(ValueNote(setting, value, effects)));
    return note;
}

std::string CommentedFile(std::string_view defaultsLine, std::span<const std::int32_t, kSettingTable.size()> values) {
    // The effects are worked out once from the whole set of values and shared by every note.
    const SettingsEffects effects = EffectsOf(TypedSettings(values));
    std::string text = std::string(kHeader) + std::string(defaultsLine) + std::string(kHeaderEnd);
    std::string_view section;
    std::size_t i = 0;
    for (const SettingSpec& setting : kSettingTable) {
        // A section header is written whenever a key's section differs from the previous key's, so
        // each run of one section's keys in the table gets one header.
        if (setting.section != section) {
            section = setting.section;
            text += "\n[" + std::string(section) + "]\n";
        }
        // values[i] follows table order, so the i-th value belongs to the i-th setting.
        text += "\n" + Note(setting, values[i], effects) + setting.key + "=" + std::to_string(values[i]) + "\n";
        ++i;
    }
    return text;
}

}  // namespace

std::string DefaultSettingsFile() {
    std::array<std::int32_t, kSettingTable.size()> defaults{};
    for (std::size_t i = 0; i < defaults.size(); ++i) defaults[i] = kSettingTable[i].fallback;
    return CommentedFile(kDefaultsAreWritten, defaults);
}

std::string CommentedSettingsFile(std::span<const std::int32_t> values) {
    // The size check guards the fixed-extent conversion below; too few or too many values throw
    // logic_error.
    if (values.size() != std::size(kSettingTable)) {
        throw std::logic_error("a commented settings file needs every setting's value");
    }
    return CommentedFile(kDefaultsAreNoted, values.first<kSettingTable.size()>());
}

}  // namespace thornbrake::app
