/*
 * Gathers what a command needs before it runs, in a fixed order: the scenario file is read, then
 * its settings chosen, then the outputs checked against the files read, so a bad scenario stops
 * the command before any output is opened. It also adds checks to a command's CLI11 options: no
 * empty file names, and a seed within the scenario's range.
 */
#include "cli/command_inputs.h"

#include "app/scenario_file.h"
#include "app/seed_batch.h"
#include "app/settings/settings_choice.h"
#include "cli/terminal_text.h"
#include "sim/text/escape.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::cli {

void NoteSettingsWarnings(const report::SettingsAsRead& settings, std::FILE* err) {
    const std::size_t count = settings.warningsInAll;
    if (count == 0) return;
    // The count picks singular or plural, so 1 gives "1 warning" and 3 gives "3 warnings"; the
    // file name is escaped as a shell word for the suggested command.
    PrintText(err, "settings: " + std::to_string(count) + " warning" + (count == 1 ? "" : "s") +
                       " (thornbrake-sim check-settings " + text::Escape(settings.file, text::EscapeFor::ShellWord) + ")\n");
}

CommandInputs ReadCommandInputs(const std::string& scenarioFile, const std::string& settingsFile,
                                std::span<const Output> outputs, std::FILE* out, const std::string& vsFile) {
    scenario::Scenario scenario = app::ReadScenarioFile(scenarioFile);
    report::SettingsAsRead settings = app::ChooseSettings(scenario, settingsFile);
    // Uses settings.file, the name ChooseSettings returned, rather than the settingsFile argument.
    const Input read[] = {{"the scenario", scenarioFile}, {"the settings file", settings.file}, {"the --vs settings file", vsFile}};
    OutputFiles files(outputs, read, out);
    return {std::move(scenario), std::move(settings), std::move(files)};
}

void NeedFileNames(CLI::App& command, std::initializer_list<const char*> options) {
    const CLI::Validator named(
        [](const std::string& text) -> std::string {
            // A CLI11 validator passes on an empty returned string and reports any other string as
            // the error, so only an empty value is refused.
            return text.empty() ? "the file name is empty" : std::string();
        },
        "");
    for (const char* name : options) command.get_option(name)->check(named);
}

CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& help) {
    const CLI::Validator range(
        [](const std::string& text) -> std::string {
            // ParseSeed alone decides the range; the validator's second argument is only the text
            // describing the accepted values.
            if (app::ParseSeed(text)) return {};
            return "a seed is " + std::string(scenario::kSeedRange) + ", not " + text;
        },
        "0..9223372036854775807");
    return command.add_option("--seed", seed, help)->type_name("N")->check(range);
}

}  // namespace thornbrake::cli
