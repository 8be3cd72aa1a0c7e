#include "cli/command_line_errors.h"

#include <algorithm>
#include <optional>
#include <span>

#include "sim/text/nearest_name.h"

namespace thornbrake::cli {
namespace {

// "--seed" and "-h" for every option `command` takes.
std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

}  // namespace

std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args) {
    const CLI::App* command = &app;
    for (const std::string& arg : args) {
        const auto subcommands = app.get_subcommands([](const CLI::App*) { return true; });
        const auto found = std::find_if(subcommands.begin(), subcommands.end(),
                                        [&](const CLI::App* c) { return c->get_name() == arg; });
        if (found != subcommands.end()) {
            command = *found;
            break;
        }
    }
    std::string message = error.what();
    // The first option the command does not know, with the one meant.
    const std::vector<std::string> known = OptionNames(*command);
    for (const std::string& arg : args) {
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") continue;
        const std::string name = arg.substr(0, arg.find('='));
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        if (name.find_first_not_of("-0123456789.") == std::string::npos) continue;  // a negative number
        message = "unknown option '" + name + "'";
        if (const auto nearest = text::NearestName(name, std::span<const std::string>(known))) {
            message += "; did you mean '" + *nearest + "'?";
        }
        break;
    }
    const std::string help = command == &app ? "thornbrake-sim --help" : "thornbrake-sim " + command->get_name() + " --help";
    return "thornbrake-sim: " + message + "\nRun '" + help + "' for the options.\n";
}

}  // namespace thornbrake::cli
