/*
 * Reads a scenario file and turns a failed parse of what looks like an INI settings file into an
 * error that points to --settings. It then picks the settings text: a command-line file wins over
 * the scenario's own. The choice records the file's text, a readable source line that includes the
 * scenario's overrides, and the number of check-settings warnings. ReadCommandInputs has to read
 * the scenario first, because the settings choice depends on it. Only after both are read does it
 * check the outputs against every file read. AddSeedOption builds a CLI11 validator that limits
 * --seed to the scenario seed range.
 */
#include "scenario_inputs.h"

#include <charconv>

#include "cli_errors.h"
#include "sim/scenario/scenario_parser.h"
#include "tools/settings/settings_check.h"
#include "tools/settings/settings_text.h"
#include "terminal_text.h"
#include "text_file.h"

namespace thornbrake::cli {
namespace {

// A settings file given where a scenario belongs: an .ini name, or a first
// line that is an INI comment or section.
std::string LowerExtension(const std::filesystem::path& file) {
    // Only the extension is lowered, so "A.INI" and "a.ini" both give ".ini".
    std::string extension = file.extension().string();
    // The cast to unsigned char keeps std::tolower away from negative char values, which it does
    // not accept.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool LooksLikeSettings(const std::filesystem::path& file, std::string_view text) {
    if (LowerExtension(file) == ".ini") return true;
    // Skips blanks and a leading UTF-8 byte order mark, so the first real line is the one tested.
    const std::size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    // Text that is empty or only blanks is never taken for settings.
    if (start == std::string_view::npos) return false;
    // With no newline, find gives npos, and substr clamps the count, so the line runs to the end
    // of the text; it is never empty, because start points at a non-blank character.
    const std::string_view line = text.substr(start, text.find('\n', start) - start);
    // A ';' first is an INI comment. A '[' line counts only if it has an underscore and no
    // lowercase letter: "[MAIN_SETTINGS]" matches, while a TOML table such as "[scenario]" does
    // not.
    return line.front() == ';' || (line.front() == '[' && line.find('_') != std::string_view::npos &&
                                   line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos);
}

}  // namespace

scenario::Scenario ReadScenarioFile(const std::string& file) {
    const std::string text = ReadTextFile(file, "a scenario file");
    try {
        // The settings guess is made only after parsing fails, so a file named .ini that parses as
        // a scenario is still accepted.
        return scenario::ParseScenario(text, file);
    } catch (const scenario::ScenarioError&) {
        if (LooksLikeSettings(file, text)) {
            throw InputError(file + ": this is a settings file, not a scenario (a .toml file); give it with "
                                    "--settings " + file);
        }
        // Anything else rethrows the parser's own ScenarioError unchanged.
        throw;
    }
}

SettingsChoice ChooseSettings(const scenario::Scenario& scenario, const std::string& commandLineFile) {
    // An empty command-line name means none was given; then the scenario's settingsFile is used,
    // and that may be empty too.
    const std::filesystem::path file =
        commandLineFile.empty() ? scenario.settingsFile : std::filesystem::path(commandLineFile);
    SettingsChoice choice;
    // Only a name from the command line is refused for a .toml extension; the scenario's own
    // settingsFile is not tested here.
    if (!commandLineFile.empty() && LowerExtension(file) == ".toml") {
        throw InputError(commandLineFile + ": this is a scenario, not a settings file (a .ini file)");
    }
    // With no file at all, fileText stays nullopt, file stays empty and warnings stays 0.
    if (!file.empty()) {
        // The run applies the scenario's overrides to this text.
        const std::string text = ReadTextFile(file, "a settings file");
        choice.fileText = text;
        choice.source = file.string();
        choice.file = file.string();
        // Only the number of warnings is kept; NoteSettingsWarnings prints it later.
        choice.warnings = settings_tools::CheckSettings(text).warnings.size();
    } else {
        choice.source = "no settings file";
    }
    // Example: file "a.ini" with overrides x=1 and y=2 gives "a.ini with the scenario's overrides
    // x=1, y=2".
    if (!scenario.overrides.empty()) {
        choice.source += " with the scenario's overrides";
        for (std::size_t i = 0; i < scenario.overrides.size(); ++i) {
            choice.source += (i == 0 ? " " : ", ") + scenario.overrides[i].key + "=" +
                             std::to_string(scenario.overrides[i].value);
        }
    }
    return choice;
}

void NoteSettingsWarnings(const SettingsChoice& settings, std::FILE* err) {
    // Also silent when there was no settings file, since warnings is then 0.
    if (settings.warnings == 0) return;
    // One warning reads "1 warning"; any other count adds the "s".
    PrintText(err, "settings: " + std::to_string(settings.warnings) + " warning" + (settings.warnings == 1 ? "" : "s") +
                       " (thornbrake-sim check-settings " + ShellWord(settings.file) + ")\n");
}

CommandInputs ReadCommandInputs(const std::string& scenarioFile, const std::string& settingsFile,
                                std::span<const Output> outputs, const std::string& vsFile) {
    // The scenario comes first because ChooseSettings needs its settingsFile.
    CommandInputs inputs{ReadScenarioFile(scenarioFile), {}};
    inputs.settings = ChooseSettings(inputs.scenario, settingsFile);
    // Names that are empty (no settings file, no --vs) are listed too, beside the real ones.
    const Input read[] = {{"the scenario", scenarioFile},
                          {"the settings file", inputs.settings.file},
                          {"the --vs settings file", vsFile}};
    // Runs after every input is read, so a clash between an output and an input stops the command
    // before any run.
    CheckOutputs(outputs, read);
    return inputs;
}

CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& help) {
    // A CLI11 validator accepts on an empty string and refuses with the message it returns.
    const CLI::Validator range(
        [](const std::string& text) -> std::string {
            std::uint64_t value = 0;
            // from_chars on an unsigned type takes no sign, so "-1" fails. The end check refuses
            // trailing text such as "12x", and a value past 64 bits gives result_out_of_range.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value > scenario::kMaxSeed) {
                return "a seed is " + std::string(scenario::kSeedRange) + ", not " + text;
            }
            return {};
        },
        "0..9223372036854775807");
    return command.add_option("--seed", seed, help)->type_name("N")->check(range);
}

}  // namespace thornbrake::cli
