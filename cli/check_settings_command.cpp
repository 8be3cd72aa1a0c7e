/*
 * Defines the check-settings subcommand: its options, and a run that reads a settings file, prints
 * what the plugin would read from it, and can also write a default file, a commented copy of the
 * file's values, or JSON. RunCheckSettings first rejects option combinations that need a settings
 * file when none is named, then refuses to replace existing files without --force, and only then
 * reads anything. Every output goes through one OutputFiles, and its Commit runs only after every
 * text has been handed over. After that comes a note on what the commented copy left out. Errors
 * thrown inside the run are turned into an exit status by ReportingErrors.
 */
#include "cli/check_settings_command.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/settings/default_settings_file.h"
#include "app/settings/effects_text.h"
#include "app/settings/ini_lines.h"
#include "app/settings/settings_check_text.h"
#include "app/settings/settings_choice.h"
#include "app/text_file.h"
#include "cli/cli_errors.h"
#include "cli/command_inputs.h"
#include "cli/output_paths.h"
#include "cli/terminal_text.h"
#include "report/json_text.h"
#include "report/report_json.h"
#include "settings/settings_table.h"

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
    command->add_option("--json", args.json,
                        "Write the values, where each comes from, the warnings and what the settings do (each "
                        "reaction's amounts as [low, high]) as JSON to FILE ('-': standard output)")
        ->type_name("FILE");
    command->add_flag("--force", args.force, "Let --write-default and --write-commented replace an existing file");
    NeedFileNames(*command, {"INI", "--write-default", "--write-commented", "--json"});
    command->footer(
        "Examples:\n"
        "  thornbrake-sim check-settings Thornbrake.ini\n"
        "  thornbrake-sim check-settings --strict Thornbrake.ini   (exit 1 on warnings, for scripts)\n"
        "  thornbrake-sim check-settings Thornbrake.ini --json check.json\n"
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

// --write-commented carries the thirteen values the plugin reads, nothing
// else: the user hears which lines of theirs are not in the new file.
void NoteLeftOut(const report::SettingsAsRead& check, std::string_view text, const std::string& file,
                 std::FILE* err) {
    // A reading whose line is 0 is not tied to any line of the file, so it cannot make a key line
    // count as read.
    std::vector<int> read;
    for (const SettingReading& r : check.readings) {
        if (r.line != 0) read.push_back(r.line);
    }
    int comments = 0;
    std::vector<int> unread;
    const std::string narrow = NarrowProfileText(text);
    for (const app::IniLine& line : app::ScanIniLines(narrow)) {
        if (line.kind != app::IniLine::Kind::Key) continue;
        if (app::IsComment(line)) {
            ++comments;
        } else if (std::find(read.begin(), read.end(), line.number) == read.end()) {
            unread.push_back(line.number);
        }
    }
    // When every key line was read and none is commented out, nothing is printed.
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

// The values read, in the settings table's order.
std::vector<std::int32_t> ValuesInTableOrder(const report::SettingsAsRead& check) {
    // CommentedSettingsFile takes the values by position, so the order of readings must be kept.
    std::vector<std::int32_t> values;
    for (const SettingReading& reading : check.readings) values.push_back(reading.value);
    return values;
}

}  // namespace

int RunCheckSettings(const CheckSettingsArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        // Only --write-default can run without a settings file. In that case check stays empty,
        // and the later uses of *check sit under --json or --write-commented, both of which these
        // rules only allow when INI is named.
        if (args.ini.empty() && args.writeDefault.empty()) {
            throw InputError("check-settings needs a settings file to check, or --write-default FILE");
        }
        if (args.ini.empty() && !args.writeCommented.empty()) {
            throw InputError("--write-commented writes the values of a settings file: name the file to read");
        }
        if (args.ini.empty() && !args.json.empty()) {
            throw InputError("--json writes what a settings file holds: name the file to read");
        }
        // Check first: a bad input file leaves nothing written.
        RefuseToReplace("--write-default", args.writeDefault, args.force);
        RefuseToReplace("--write-commented", args.writeCommented, args.force);
        const Output outputs[] = {{"--write-default", &args.writeDefault, false, true, true},
                                  {"--write-commented", &args.writeCommented, false, true, true},
                                  {"--json", &args.json, false, true}};
        // The commented copy may replace the file it is made from (with
        // --force); the JSON never.
        const Input read[] = {{"the settings file", args.ini}};
        OutputFiles files(outputs, read, out);
        int status = kExitOk;
        std::optional<report::SettingsAsRead> check;
        std::string text;
        if (!args.ini.empty()) {
            text = app::ReadSettingsFile(args.ini);
            check = app::SettingsOfFile(args.ini, text);
            // A settings file or the JSON written to standard output is all it carries.
            if (!IsStandardOutput(args.writeDefault) && !IsStandardOutput(args.writeCommented) &&
                !IsStandardOutput(args.json)) {
                PrintText(out, app::FormatSettingsCheck(*check, args.ini));
            }
            // Without --strict, warnings are printed but the status stays 0. Bad input is thrown
            // instead and never reaches this status.
            if (args.strict && !check->warnings.empty()) status = kExitWarnings;
        }
        if (!args.json.empty()) {
            // The effects computed from the file's values are passed together with those of the
            // defaults.
            const nlohmann::json j = {
                {"file", args.ini},
                {"settings", report::SettingsToJson(*check)},
                {"effects", app::EffectsJson(app::EffectsOf(check->values), app::DefaultEffects())}};
            files.Write(args.json, report::JsonText(j));
        }
        // The default file does not depend on INI, so it is written even when no settings file was
        // given.
        if (!args.writeDefault.empty()) files.Write(args.writeDefault, app::DefaultSettingsFile());
        if (!args.writeCommented.empty()) {
            files.Write(args.writeCommented, app::CommentedSettingsFile(ValuesInTableOrder(*check)));
        }
        // Commit runs after every text has been built, so an exception while building any of them
        // is thrown before anything is committed.
        files.Commit(err);
        // The note comes after the commit, so it describes a file that was written. It scans the
        // raw text read above and uses check, which is always set here because --write-commented
        // requires INI.
        if (!args.writeCommented.empty()) NoteLeftOut(*check, text, args.ini, err);
        return status;
    });
}

}  // namespace thornbrake::cli
