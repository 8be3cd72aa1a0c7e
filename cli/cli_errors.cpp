#include "cli/cli_errors.h"

#include <nlohmann/json.hpp>

#include "cli/terminal_text.h"
#include "sim/text/escape.h"
#include "sim/host_error.h"
#include "sim/scenario/scenario_error.h"

namespace thornbrake::cli {

std::string ErrorLine(const std::exception& error) {
    const std::string what = error.what();
    if (dynamic_cast<const WordedError*>(&error) != nullptr) return what;
    if (const auto* settings = dynamic_cast<const app::SettingsFileNotScenario*>(&error)) {
        return "thornbrake-sim: " + what + "; give it with --settings " + settings->file();
    }
    if (dynamic_cast<const scenario::ScenarioError*>(&error) != nullptr) return what;
    if (dynamic_cast<const sim::HostError*>(&error) != nullptr) {
        return "thornbrake-sim: the simulated host stopped the plugin: " + what;
    }
    if (dynamic_cast<const nlohmann::json::exception*>(&error) != nullptr) {
        // Mostly a file name or text that is not UTF-8, which JSON cannot hold.
        return "thornbrake-sim: cannot write the JSON: " + what;
    }
    if (dynamic_cast<const std::logic_error*>(&error) != nullptr) {
        return "thornbrake-sim: internal error: " + what;
    }
    return "thornbrake-sim: " + what;
}

int ReportingErrors(std::FILE* err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        // One line, whatever the names in it hold (a file name may hold a line break).
        PrintText(err, text::Escape(ErrorLine(error), text::EscapeFor::Terminal) + "\n");
    }
    return kExitBadInput;
}

}  // namespace thornbrake::cli
