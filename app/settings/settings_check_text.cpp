/*
 * Turns a checked settings reading into the report text. FormatSettingsCheck lays out a table of
 * each reading, grouped under its section, with its described value and the file line it came from
 * or "default". It then adds the effect lines from FormatEffects, the warnings with their line
 * numbers, and a total. FormatEffects wraps each line from EffectLines with Wrapped and marks the
 * changed ones with '*'.
 */
#include "app/settings/settings_check_text.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/settings/effects_text.h"

namespace thornbrake::app {

namespace {
// Only applies when the input is flagged as not text; any further warnings are summed into one
// line instead of printed.
constexpr std::size_t kWarningsShownOfNonText = 10;
constexpr std::size_t kEffectsWidth = 78;

// `text` broken between words, its later lines indented by `indent`.
std::string Wrapped(std::string_view text, std::size_t indent) {
    std::string out;
    std::size_t column = indent;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // A break happens only when the line already holds a word past the indent, so a word
        // longer than the width sits alone and is never split. Example: at column 70 with indent
        // 4, a 9-letter word needs 70+1+9=80 > 78, so it starts a new line at column 4.
        if (column > indent && column + 1 + word.size() > kEffectsWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // npos means the last word was just written; otherwise the word and the single space after
        // it are dropped. Double spaces give empty words, each still adding one space.
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return out;
}
}  // namespace

std::string FormatEffects(const SettingsEffects& effects) {
    std::string out = "What these settings do (one reaction each; whether the top of a range can occur is the "
                      "game's choice):\n";
    // Replaces the space before " (one" with a newline and two spaces, so the parenthesis becomes
    // a second heading line.
    out.replace(out.find(" (one"), 1, "\n  ");
    for (const EffectLine& line : EffectLines(effects, DefaultEffects())) {
        out += "  " + std::string(line.changed ? "* " : "  ") + Wrapped(line.text, 4) + "\n";
    }
    return out;
}

std::string FormatSettingsCheck(const report::SettingsAsRead& check, std::string_view fileName) {
    std::string out = fmt::format("{}: the plugin will read\n", fileName);
    std::string_view section;
    for (const SettingReading& reading : check.readings) {
        // A header is printed whenever the section differs from the previous reading's, so the
        // table relies on readings of one section being adjacent.
        if (reading.setting->section != section) {
            section = reading.setting->section;
            out += fmt::format("\n  [{}]\n", section);
        }
        const std::string source =
            reading.line != 0 ? fmt::format("line {}", reading.line) : std::string("default");
        out += fmt::format("    {:<34}{:>12}   {}\n", reading.setting->key,
                          report::DescribeSettingValue(*reading.setting, reading.value), source);
    }
    out += "\n" + FormatEffects(EffectsOf(check.values)) + "\n";
    // A file that is not text gets a warning for nearly every line of it:
    // the notice and the first few say what there is to say.
    const std::size_t shown = check.notText ? std::min<std::size_t>(check.warnings.size(), kWarningsShownOfNonText)
                                            : check.warnings.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const report::SettingsWarning& warning = check.warnings[i];
        if (warning.line != 0) {
            out += fmt::format("{}:{}: warning: {}\n", fileName, warning.line, warning.message);
        } else {
            out += fmt::format("{}: warning: {}\n", fileName, warning.message);
        }
    }
    // Only true when the list was cut short for non-text input.
    if (shown < check.warnings.size()) {
        out += fmt::format("{}: ... and {} more warnings about its other lines\n", fileName,
                           check.warnings.size() - shown);
    }
    // The total comes from warningsInAll, not from the warnings listed above.
    const std::size_t count = check.warningsInAll;
    out += count == 0 ? std::string("No warnings.\n")
                      : fmt::format("{} warning{}.\n", count, count == 1 ? "" : "s");
    return out;
}

}  // namespace thornbrake::app
