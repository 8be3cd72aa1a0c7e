/*
 * Reads a scenario file and parses it. When parsing fails, it checks whether a settings file was
 * given instead so the error can say so. Any other parse error passes through unchanged.
 */
#include "app/scenario_file.h"

#include <cctype>
#include <string_view>

#include "app/input_error.h"
#include "app/text_file.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::app {
namespace {

std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The char goes through unsigned char because std::tolower is undefined for negative values;
    // ".INI" becomes ".ini".
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// A settings file given where a scenario belongs: an .ini name, or a first
// line that is an INI comment or section.
bool LooksLikeSettings(const std::filesystem::path& file, std::string_view text) {
    if (LowerExtension(file) == ".ini") return true;
    const std::size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (start == std::string_view::npos) return false;
    const std::string_view line = text.substr(start, text.find('\n', start) - start);
    // The first line ends at the next newline or at the text's end. A bracketed line counts only
    // when it has an underscore and no lowercase letter.
    return line.front() == ';' || (line.front() == '[' && line.find('_') != std::string_view::npos &&
                                   line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos);
}

}  // namespace

scenario::Scenario ReadScenarioFile(const std::string& file, const scenario::ParseOptions& options) {
    const std::string text = ReadTextFile(file, "a scenario file");
    // The settings check runs only after a parse failure, so a file that parses is a scenario
    // whatever its name.
    try {
        return scenario::ParseScenario(text, file, options);
    } catch (const scenario::ScenarioError&) {
        if (LooksLikeSettings(file, text)) {
            throw SettingsFileNotScenario(file);
        }
        throw;
    }
}

}  // namespace thornbrake::app
