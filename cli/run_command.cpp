/*
 * Defines the run subcommand and carries it out: one scenario with one settings file, or the same
 * scenario and seed with a second settings file to compare. RunRun reads the inputs and opens
 * every output through ReadCommandInputs before any run. It then writes text, JSON and plot
 * content into the OutputFiles and commits them last, so an exception on the way skips the commit.
 * Errors become exit codes through ReportingErrors.
 */
#include "cli/run_command.h"

#include <filesystem>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "app/run_scenario.h"
#include "app/run_story.h"
#include "app/settings/settings_choice.h"
#include "cli/cli_errors.h"
#include "cli/command_inputs.h"
#include "cli/output_paths.h"
#include "cli/plot.h"
#include "cli/terminal_text.h"
#include "cli/trace_output.h"
#include "report/json_text.h"
#include "report/report_json.h"
#include "report/report_text.h"

namespace thornbrake::cli {
namespace {

// The settings file's own name, for a plot's title.
std::string SettingsName(const report::SettingsAsRead& settings) {
    // Only the last path component: configs/A.ini becomes A.ini.
    return settings.file.empty() ? std::string("no settings file")
                                 : std::filesystem::path(settings.file).filename().string();
}

report::RunReport Run(const scenario::Scenario& s, std::uint64_t seed, const report::SettingsAsRead& settings) {
    // Comparison runs record timeline and curves but never a trace, since --trace with --vs is
    // refused.
    return app::RunScenario(s, settings, {.seed = seed, .timeline = true, .curves = true});
}

}  // namespace

CLI::App* AddRunCommand(CLI::App& app, RunArgs& args) {
    CLI::App* command = app.add_subcommand(
        "run", "Run a scenario with the plugin's real code and show what happened to the character and "
               "the horse: a timeline and a summary");
    command->add_option("SCENARIO", args.scenario, "The scenario file (TOML)")->required();
    command->add_option("--settings", args.settings,
                        "Settings file to use instead of the scenario's (the scenario's overrides still apply)")
        ->type_name("INI");
    AddSeedOption(*command, args.seed, "Seed instead of the scenario's");
    command->add_option("--trace", args.trace, "Write every host call as JSON Lines to FILE ('-': standard output)")->type_name("FILE");
    command->add_option("--json", args.json, "Write the run report as JSON to FILE ('-': standard output)")
        ->type_name("FILE");
    command->add_option("--plot", args.plot,
                        "Draw health, stamina and dead-eye over time with the events marked (.png or .svg)")
        ->type_name("FILE");
    command->add_option("--vs", args.vs,
                        "Also run with this settings file from the same seed and compare the summaries")
        ->type_name("B.ini");
    // Applies NeedFileNames to every option that names a file.
    NeedFileNames(*command, {"SCENARIO", "--settings", "--trace", "--json", "--plot", "--vs"});
    command->footer(
        "Examples:\n"
        "  thornbrake-sim run scenarios/default.toml\n"
        "  thornbrake-sim run scenarios/default.toml --plot default.png\n"
        "  thornbrake-sim run scenarios/cholla-linger.toml --settings my.ini --seed 7 --json run.json\n"
        "  thornbrake-sim run scenarios/default.toml --settings A.ini --vs B.ini\n"
        "  thornbrake-sim run scenarios/bush-thicket.toml --trace calls.jsonl\n"
        "\n"
        "Exit codes: 0 fine, 2 bad input (the scenario's mistakes are shown as FILE:LINE:COLUMN).\n");
    return command;
}

int RunRun(const RunArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        // Refused before anything is read or opened.
        if (!args.vs.empty() && !args.trace.empty()) {
            throw InputError("--trace records a single run; leave out --vs or --trace");
        }
        // Trace and JSON may go to standard output; the plot must be a file and is checked as a
        // plot.
        const Output outputs[] = {{"--trace", &args.trace, false, true},
                                  {"--json", &args.json, false, true},
                                  {"--plot", &args.plot, true}};
        CommandInputs inputs = ReadCommandInputs(args.scenario, args.settings, outputs, out, args.vs);
        const scenario::Scenario& s = inputs.scenario;
        const report::SettingsAsRead& settingsA = inputs.settings;
        OutputFiles& files = inputs.outputs;
        const std::uint64_t seed = args.seed.value_or(s.seed);
        NoteSettingsWarnings(settingsA, err);
        // With the JSON or the trace on standard output, that is all standard output carries.
        std::FILE* text = IsStandardOutput(args.json) || IsStandardOutput(args.trace) ? nullptr : out;

        if (args.vs.empty()) {
            std::optional<TraceOutput> trace;
            // File gives nullptr when the trace goes to standard output; TraceOutput also receives
            // out and the path.
            if (!args.trace.empty()) trace.emplace(files.File(args.trace), out, args.trace);
            const report::RunReport r = app::RunScenario(
                s, settingsA,
                {.seed = seed, .timeline = true, .curves = true, .trace = trace ? &*trace : nullptr,
                 .betweenFrames = trace ? std::function<void()>([&trace] { trace->ThrowIfFailed(); })
                                        : std::function<void()>()});
            // The trace is finished before the report is written or anything is committed.
            if (trace) trace->Finish();
            if (text != nullptr) PrintText(text, report::FormatRun(r, app::StoryOf(r).sentences));
            files.Write(args.json, report::JsonText(report::ReportToJson(r)));
            if (!args.plot.empty()) {
                const PlotRun runs[] = {{"", &r}};
                // The plot cannot be standard output, so File yields the opened partial file here.
                WritePlot(*files.File(args.plot), fmt::format("{} - seed {}", s.name, seed), runs);
            }
            // Reached only when every output was written; any exception above skips the commit.
            files.Commit(err);
            return kExitOk;
        }

        // B's settings are read from --vs for the same scenario and warned about like A's.
        const report::SettingsAsRead settingsB = app::ChooseSettings(s, args.vs);
        NoteSettingsWarnings(settingsB, err);
        const report::RunReport a = Run(s, seed, settingsA);
        // Both runs use the same seed, so differences between them come from the settings.
        const report::RunReport b = Run(s, seed, settingsB);
        if (text != nullptr) PrintText(text, report::FormatRunComparison(a, b));
        files.Write(args.json, report::JsonText(report::ComparisonToJson(a, b)));
        if (!args.plot.empty()) {
            const PlotRun runs[] = {{"A", &a}, {"B", &b}};
            WritePlot(*files.File(args.plot),
                      fmt::format("{} - seed {} - A ({}) solid, B ({}) dashed", s.name, seed,
                                  SettingsName(settingsA), SettingsName(settingsB)),
                      runs);
        }
        files.Commit(err);
        return kExitOk;
    });
}

}  // namespace thornbrake::cli
