/*
 * Decides which settings a scenario run reads and builds their SettingsAsRead. ChooseSettings
 * picks the user's file, else the scenario's, and reads it through ReadSettingsFile.
 * SettingsFromText checks that text, or uses all defaults when there is none. It then layers the
 * scenario's overrides on top and extends the source description with each one.
 */
#include "app/settings/settings_choice.h"

#include <cctype>
#include <filesystem>

#include "app/input_error.h"
#include "app/settings/settings_check.h"
#include "app/settings/settings_text.h"
#include "app/text_file.h"

namespace thornbrake::app {
namespace {

// The extension is lowercased first, so "RUN.TOML" is refused as a scenario too.
bool NamesAScenario(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".toml";
}

}  // namespace

report::SettingsAsRead SettingsOfFile(const std::string& file, const std::string& text) {
    report::SettingsAsRead settings = CheckSettings(text);
    settings.file = file;
    settings.source = file;
    return settings;
}

report::SettingsAsRead NoSettingsFile() {
    // Checking empty text yields every default; both texts are then cleared so nothing is taken as
    // a file's contents.
    report::SettingsAsRead settings = CheckSettings("");
    settings.fileText.reset();
    settings.pluginText.reset();
    settings.source = "no settings file";
    return settings;
}

std::string ReadSettingsFile(const std::string& file) {
    // A folder is told as one, whatever its name.
    if (!std::filesystem::is_directory(file) && NamesAScenario(file)) throw InputError(file + ": this is a scenario, not a settings file (a .ini file)");
    return ReadTextFile(file, scenario::kSettingsFileLimit);
}

report::SettingsAsRead ChooseSettings(const scenario::Scenario& scenario, const std::string& chosenFile) {
    // Empty when neither the user nor the scenario names a file; then nothing is read and the
    // defaults apply.
    const std::string file = chosenFile.empty() ? scenario.settingsFile.string() : chosenFile;
    std::optional<std::string> text;
    if (!file.empty()) text = ReadSettingsFile(file);
    return SettingsFromText(scenario, text, file);
}

report::SettingsAsRead SettingsFromText(const scenario::Scenario& scenario, const std::optional<std::string>& text,
                                        const std::string& file) {
    report::SettingsAsRead settings = text ? SettingsOfFile(file, *text) : NoSettingsFile();
    if (scenario.overrides.empty()) return settings;
    settings = WithOverrides(std::move(settings), scenario.overrides);
    // Example: overrides A=1 and B=2 on "x.ini" give the source "x.ini with the scenario's
    // overrides A=1, B=2".
    for (std::size_t i = 0; i < scenario.overrides.size(); ++i) {
        settings.source += (i == 0 ? " with the scenario's overrides " : ", ") + OverrideText(scenario.overrides[i]);
    }
    return settings;
}

}  // namespace thornbrake::app
