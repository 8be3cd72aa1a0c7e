#include "check_settings_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "cli_errors.h"
#include "output_paths.h"
#include "settings/settings_table.h"
#include "tools/settings/default_settings_file.h"
#include "tools/settings/ini_lines.h"
#include "tools/settings/setting_values.h"
#include "terminal_text.h"
#include "text_file.h"

namespace thornbrake::cli {

CLI::App* AddCheckSettingsCommand(CLI::App& app, CheckSettingsArgs& args) {
    CLI::App* command = app.add_subcommand(
        "check-settings", "Show the thirteen values the plugin will read from a settings file, "
                          "with warnings for anything it would ignore or read differently");
    command->add_option("INI", args.ini, "The settings file to check (Thornbrake.ini)");
    command->add_flag("--strict", args.strict, "Exit with code 1 when there is any warning");
    command->add_option("--write-default", args.writeDefault,
                        "Write a fresh, fully commented settings file with every default to FILE")
        ->type_name("FILE");
    command->add_option("--write-commented", args.writeCommented,
                        "Write INI's own values to FILE in the fully commented layout")
        ->type_name("FILE");
    command->add_flag("--force", args.force, "Let --write-default and --write-commented replace an existing file");
    command->footer(
        "Examples:\n"
        "  thornbrake-sim check-settings Thornbrake.ini\n"
        "  thornbrake-sim check-settings --strict Thornbrake.ini   (exit 1 on warnings, for scripts)\n"
        "  thornbrake-sim check-settings --write-default Thornbrake.ini\n"
        "  thornbrake-sim check-settings mine.ini --write-commented mine-commented.ini\n"
        "  thornbrake-sim check-settings mine.ini --write-commented mine.ini --force   (the same values, with notes)\n"
        "\n"
        "An existing file is never replaced without --force.\n"
        "\n"
        "Exit codes: 0 fine, 1 warnings under --strict, 2 bad input.\n");
    return command;
}

namespace {
constexpr std::size_t kWarningsShownOfNonText = 10;
}  // namespace

std::string FormatSettingsCheck(const settings_tools::SettingsCheck& check, std::string_view fileName) {
    std::string out = fmt::format("{}: the plugin will read\n", fileName);
    std::string_view section;
    for (const settings_tools::SettingReading& reading : check.readings) {
        if (reading.setting->section != section) {
            section = reading.setting->section;
            out += fmt::format("\n  [{}]\n", section);
        }
        const std::string source =
            reading.line != 0 ? fmt::format("line {}", reading.line) : std::string("default");
        out += fmt::format("    {:<34}{:>12}   {}\n", reading.setting->key,
                          settings_tools::DescribeSettingValue(*reading.setting, reading.value), source);
    }
    out += "\n";
    // A file that is not text gets a warning for nearly every line of it:
    // the notice and the first few say what there is to say.
    const std::size_t shown = check.notText ? std::min<std::size_t>(check.warnings.size(), kWarningsShownOfNonText)
                                            : check.warnings.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const settings_tools::SettingsWarning& warning = check.warnings[i];
        if (warning.line != 0) {
            out += fmt::format("{}:{}: warning: {}\n", fileName, warning.line, warning.message);
        } else {
            out += fmt::format("{}: warning: {}\n", fileName, warning.message);
        }
    }
    if (shown < check.warnings.size()) {
        out += fmt::format("{}: ... and {} more warnings about its other lines\n", fileName,
                           check.warnings.size() - shown);
    }
    const std::size_t count = check.warnings.size();
    out += count == 0 ? std::string("No warnings.\n")
                      : fmt::format("{} warning{}.\n", count, count == 1 ? "" : "s");
    return out;
}

namespace {

// --write-commented carries the thirteen values the plugin reads, nothing
// else: the user hears which lines of theirs are not in the new file.
void NoteLeftOut(const settings_tools::SettingsCheck& check, std::string_view text, const std::string& file,
                 std::FILE* err) {
    std::vector<int> read;
    for (const settings_tools::SettingReading& r : check.readings) {
        if (r.line != 0) read.push_back(r.line);
    }
    int comments = 0;
    std::vector<int> unread;
    const std::string narrow = NarrowProfileText(text);
    for (const settings_tools::IniLine& line : settings_tools::ScanIniLines(narrow)) {
        if (line.kind != settings_tools::IniLine::Kind::Key) continue;
        if (settings_tools::IsComment(line)) {
            ++comments;
        } else if (std::find(read.begin(), read.end(), line.number) == read.end()) {
            unread.push_back(line.number);
        }
    }
    if (comments == 0 && unread.empty()) return;
    std::string note = fmt::format("not carried over from {}:", file);
    if (comments > 0) note += fmt::format(" {} comment line{}", comments, comments == 1 ? "" : "s");
    if (!unread.empty()) {
        note += comments > 0 ? " and" : "";
        note += fmt::format(" {} line{} the plugin never reads (", unread.size(), unread.size() == 1 ? "" : "s");
        for (std::size_t i = 0; i < unread.size() && i < 8; ++i) {
            note += (i == 0 ? (unread.size() == 1 ? "line " : "lines ") : ", ") + std::to_string(unread[i]);
        }
        note += unread.size() > 8 ? ", ...)" : ")";
    }
    PrintText(err, note + "\n");
}

// A settings file of the user's stands there: only --force replaces it.
void RefuseToReplace(const std::string& option, const std::string& file, bool force) {
    std::error_code error;
    if (!force && std::filesystem::is_regular_file(file, error)) {
        throw InputError(option + " " + file + ": the file exists; add --force to replace it");
    }
}

// The values read, in the settings table's order.
std::vector<std::int32_t> ValuesInTableOrder(const settings_tools::SettingsCheck& check) {
    std::vector<std::int32_t> values;
    for (const SettingSpec& setting : kSettingTable) {
        for (const settings_tools::SettingReading& reading : check.readings) {
            if (reading.setting == &setting) values.push_back(reading.value);
        }
    }
    return values;
}

}  // namespace

int RunCheckSettings(const CheckSettingsArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        if (args.ini.empty() && args.writeDefault.empty()) {
            throw InputError("check-settings needs a settings file to check, or --write-default FILE");
        }
        if (args.ini.empty() && !args.writeCommented.empty()) {
            throw InputError("--write-commented writes the values of a settings file: name the file to read");
        }
        // Check first: a bad input file leaves nothing written.
        RefuseToReplace("--write-default", args.writeDefault, args.force);
        RefuseToReplace("--write-commented", args.writeCommented, args.force);
        const Output outputs[] = {{"--write-default", &args.writeDefault}, {"--write-commented", &args.writeCommented}};
        CheckOutputs(outputs);
        int status = kExitOk;
        std::optional<settings_tools::SettingsCheck> check;
        std::string text;
        if (!args.ini.empty()) {
            text = ReadTextFile(args.ini, "a settings file");
            check = settings_tools::CheckSettings(text);
            PrintText(out, FormatSettingsCheck(*check, args.ini));
            if (args.strict && !check->warnings.empty()) status = kExitWarnings;
        }
        if (!args.writeDefault.empty()) WriteOutput(args.writeDefault, settings_tools::DefaultSettingsFile(), out, err);
        if (!args.writeCommented.empty()) {
            WriteOutput(args.writeCommented, settings_tools::CommentedSettingsFile(ValuesInTableOrder(*check)), out,
                        err);
            NoteLeftOut(*check, text, args.ini, err);
        }
        return status;
    });
}

}  // namespace thornbrake::cli
