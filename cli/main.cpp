// thornbrake-sim: previews a settings file on scripted scenarios by running
// the plugin's own code in the simulated host.
#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/check_settings_command.h"
#include "cli/cli_errors.h"
#include "cli/command_line_errors.h"
#include "cli/interrupt.h"
#include "cli/run_command.h"
#include "cli/standard_streams.h"
#include "sim/text/nearest_name.h"
#include "cli/stats_command.h"
#include "cli/sweep_command.h"
#include "cli/terminal_text.h"
#include "cli/tune_command.h"

int main(int argc, char** argv) {
    using namespace thornbrake::cli;
    // Called first, before anything is printed or any file is opened.
    OccupyClosedStandardStreams();
    CLI::App app{"thornbrake-sim: preview Thornbrake settings on scripted scenarios.\n"
                 "  run             what happens on one scenario: timeline, summary, plot, A/B comparison\n"
                 "  stats           the same scenario over many seeds: mean, percentiles, histograms\n"
                 "  sweep           how a setting moves the result: the same seeds at every value\n"
                 "  tune            the value of a setting that gives a result: the same seeds at every value tried\n"
                 "  check-settings  what the plugin will read from a settings file, and what it ignores"};
    app.name("thornbrake-sim");
    // Exactly one command per call.
    app.require_subcommand(1);
    // THORNBRAKE_VERSION must be a string literal, because it is joined to the text at compile
    // time.
    app.set_version_flag("--version", "thornbrake-sim " THORNBRAKE_VERSION);
    app.footer("Run 'thornbrake-sim COMMAND --help' for a command's options and examples.\n"
               "Exit codes: 0 fine, 1 warnings under check-settings --strict, 2 bad input.\n");

    RunArgs runArgs;
    StatsArgs statsArgs;
    SweepArgs sweepArgs;
    TuneArgs tuneArgs;
    CheckSettingsArgs checkArgs;
    CLI::App* run = AddRunCommand(app, runArgs);
    CLI::App* stats = AddStatsCommand(app, statsArgs);
    CLI::App* sweep = AddSweepCommand(app, sweepArgs);
    CLI::App* tune = AddTuneCommand(app, tuneArgs);
    CLI::App* check = AddCheckSettingsCommand(app, checkArgs);
    // The description above lists the commands; CLI11's own list would repeat it.
    for (CLI::App* command : {run, stats, sweep, tune, check}) command->group("");

    // A misspelt command would otherwise read as "a subcommand is required".
    if (argc > 1 && argv[1][0] != '-') {
        // The first word is checked against the registered command names before parsing. An
        // unknown word ends with kExitBadInput, after a message giving either NearestName's
        // suggestion or the full list of commands.
        std::vector<std::string> names;
        for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
        const std::string_view given = argv[1];
        if (std::find(names.begin(), names.end(), given) == names.end()) {
            std::string message = "thornbrake-sim: no command '" + std::string(given) + "'";
            if (const auto nearest = thornbrake::text::NearestName(given, std::span<const std::string>(names))) {
                message += "; did you mean '" + *nearest + "'?";
            } else {
                message += "; the commands are";
                for (const std::string& name : names) message += " " + name;
            }
            PrintText(stderr, message + "\n");
            return kExitBadInput;
        }
    }

    // Help comes before any other option is checked: "run --help --seed x" helps.
    if (const CLI::App* asked = HelpAsked(app, std::vector<std::string>(argv + 1, argv + argc))) {
        // A command's help gets the program name as the prefix of its usage line; the top-level
        // help gets none.
        std::fputs(asked->help(asked == &app ? "" : app.get_name()).c_str(), stdout);
        return FlushedExit(kExitOk);
    }

    // Installed only after help and misspelt commands are dealt with, and before parsing and the
    // command that may write files.
    HandleInterrupts();
    // CLI11 throws help and version requests as subclasses of ParseError, so they are caught
    // first; app.exit prints their text and FlushedExit ends the process.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return FlushedExit(app.exit(help));
    } catch (const CLI::CallForAllHelp& help) {
        return FlushedExit(app.exit(help));
    } catch (const CLI::CallForVersion& version) {
        return FlushedExit(app.exit(version));
    } catch (const CLI::ParseError& error) {
        // Any other parse error is turned into text by ParseErrorText from the arguments, and ends
        // with kExitBadInput.
        PrintText(stderr, ParseErrorText(app, error, std::vector<std::string>(argv + 1, argv + argc)));
        return kExitBadInput;
    }

    // require_subcommand(1) means a successful parse leaves one command parsed; the final return
    // is reached only if none is.
    if (run->parsed()) return FlushedExit(RunRun(runArgs, stdout, stderr));
    if (stats->parsed()) return FlushedExit(RunStats(statsArgs, stdout, stderr));
    if (sweep->parsed()) return FlushedExit(RunSweep(sweepArgs, stdout, stderr));
    if (tune->parsed()) return FlushedExit(RunTune(tuneArgs, stdout, stderr));
    if (check->parsed()) return FlushedExit(RunCheckSettings(checkArgs, stdout, stderr));
    return kExitBadInput;
}
