/*
 * Turns CLI11 parse failures into the program's own message form and finds which command a help
 * request is for. Both find the command by scanning the raw arguments for the first word that
 * names a subcommand, so options are checked against that subcommand's own list. ParseErrorText
 * first rewords two CLI11 messages, then lets an unknown-looking option replace the message.
 */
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
        // CLI11 gives names without dashes, so they are added back to compare with the raw
        // arguments.
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        for (const std::string& name : option->get_snames()) names.push_back("-" + name);
    }
    return names;
}

// The command `args` name (their first word that is one), else `app`.
const CLI::App* CommandOf(const CLI::App& app, const std::vector<std::string>& args) {
    // With a filter, CLI11 lists every subcommand, not only those a parse chose, so this works
    // however the parse ended.
    const auto subcommands = app.get_subcommands([](const CLI::App*) { return true; });
    // The first matching word wins wherever it stands, even as the value of an option.
    for (const std::string& arg : args) {
        const auto found = std::find_if(subcommands.begin(), subcommands.end(),
                                        [&](const CLI::App* c) { return c->get_name() == arg; });
        if (found != subcommands.end()) return *found;
    }
    return &app;
}

// CLI11's own words for a few mistakes, said as the other errors are.
std::string Reworded(const CLI::App& app, const CLI::ParseError& error) {
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
        what.find("At Most 1 required") != std::string::npos) {
        return what.substr(0, what.find(':')) + " is given more than once; give it once";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr &&
        what.find("subcommand is required") != std::string::npos) {
        std::string names;
        const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
        // For three commands x, y, z this gives "x, y or z"; for two, "x or y".
        for (std::size_t i = 0; i < commands.size(); ++i) {
            names += (i == 0 ? "" : i + 1 == commands.size() ? " or " : ", ") + commands[i]->get_name();
        }
        return "a command is needed: " + names;
    }
    return what;
}

}  // namespace

const CLI::App* HelpAsked(const CLI::App& app, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Words after "--" are values, so a "-h" there asks for nothing.
        if (arg == "--") break;
        // All arguments go to CommandOf, so "-h check-settings" still gives check-settings's help.
        if (arg == "-h" || arg == "--help") return CommandOf(app, args);
    }
    return nullptr;
}

std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args) {
    const CLI::App* command = CommandOf(app, args);
    std::string message = Reworded(app, error);
    // The first option the command does not know, with the one meant.
    const std::vector<std::string> known = OptionNames(*command);
    for (const std::string& arg : args) {
        if (arg.size() < 2 || arg[0] != '-' || arg == "-") continue;
        // For "--opt=value", only the part before "=" is compared.
        const std::string name = arg.substr(0, arg.find('='));
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        // Only dashes, digits and dots, as in "-5" or "-0.5", is a value, not an option.
        if (name.find_first_not_of("-0123456789.") == std::string::npos) continue;  // a negative number
        // The unknown option replaces whatever CLI11 said, and only the first one found is named.
        message = "unknown option '" + name + "'";
        if (const auto nearest = text::NearestName(name, std::span<const std::string>(known))) {
            message += "; did you mean '" + *nearest + "'?";
        }
        break;
    }
    // The hint points at the subcommand's own help when one was named.
    const std::string help = command == &app ? "thornbrake-sim --help" : "thornbrake-sim " + command->get_name() + " --help";
    return "thornbrake-sim: " + message + "\nRun '" + help + "' for the options.\n";
}

}  // namespace thornbrake::cli
