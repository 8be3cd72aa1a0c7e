#include "run_command.h"

#include <optional>

#include <fmt/format.h>

#include "atomic_file.h"
#include "cli_errors.h"
#include "plot.h"
#include "scenario_inputs.h"
#include "sim/host_error.h"
#include "sim/json_lines_writer.h"
#include "sim/scenario/scenario_error.h"
#include "tools/report/build_report.h"
#include "tools/report/json_text.h"
#include "tools/report/report_json.h"
#include "tools/report/report_text.h"

namespace thornbrake::cli {
namespace {

report::RunReport Run(const scenario::Scenario& s, std::uint64_t seed, const SettingsChoice& settings,
                      sim::TraceSink* trace) {
    return report::BuildReport({&s, seed, settings.fileText, settings.source, trace, true, true});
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
    command->add_option("--seed", args.seed, "Seed instead of the scenario's")->type_name("N");
    command->add_option("--trace", args.trace, "Write every host call as JSON Lines to FILE")->type_name("FILE");
    command->add_option("--json", args.json, "Write the timeline and the summary as JSON to FILE")
        ->type_name("FILE");
    command->add_option("--plot", args.plot,
                        "Draw health, stamina and dead-eye over time with the events marked (.png or .svg)")
        ->type_name("FILE");
    command->add_option("--vs", args.vs,
                        "Also run with this settings file from the same seed and compare the summaries")
        ->type_name("B.ini");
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
    try {
        // Every input is checked before anything is written.
        const scenario::Scenario s = ReadScenario(args.scenario);
        const std::uint64_t seed = args.seed.value_or(s.seed);
        if (!args.plot.empty()) CheckPlotPath(args.plot);
        if (!args.vs.empty() && !args.trace.empty()) {
            throw InputError("--trace records a single run; leave out --vs or --trace");
        }
        const SettingsChoice settingsA = ChooseSettings(s, args.settings);
        for (const std::string* output : {&args.trace, &args.json, &args.plot}) {
            if (!output->empty()) CheckWritable(*output);
        }

        if (args.vs.empty()) {
            std::optional<sim::JsonLinesWriter> trace;
            if (!args.trace.empty()) trace.emplace(args.trace);
            const report::RunReport r = Run(s, seed, settingsA, trace ? &*trace : nullptr);
            if (trace) trace->Commit();
            std::fputs(report::FormatRun(r).c_str(), out);
            if (!args.json.empty()) WriteFileAtomically(args.json, report::JsonText(report::ReportToJson(r)));
            if (!args.plot.empty()) {
                const PlotRun runs[] = {{"", &r}};
                WritePlot(args.plot, fmt::format("{} - seed {}", s.name, seed), runs);
            }
            return kExitOk;
        }

        const SettingsChoice settingsB = ChooseSettings(s, args.vs);
        const report::RunReport a = Run(s, seed, settingsA, nullptr);
        const report::RunReport b = Run(s, seed, settingsB, nullptr);
        std::fputs(report::FormatRunComparison(a, b).c_str(), out);
        if (!args.json.empty()) WriteFileAtomically(args.json, report::JsonText(report::ComparisonToJson(a, b)));
        if (!args.plot.empty()) {
            const PlotRun runs[] = {{"A", &a}, {"B", &b}};
            WritePlot(args.plot, fmt::format("{} - seed {} - A solid, B dashed", s.name, seed), runs);
        }
        return kExitOk;
    } catch (const scenario::ScenarioError& error) {
        std::fprintf(err, "%s\n", error.what());
    } catch (const InputError& error) {
        std::fprintf(err, "thornbrake-sim: %s\n", error.what());
    } catch (const sim::HostError& error) {
        std::fprintf(err, "thornbrake-sim: the simulated host stopped the plugin: %s\n", error.what());
    } catch (const std::runtime_error& error) {
        std::fprintf(err, "thornbrake-sim: %s\n", error.what());
    }
    return kExitBadInput;
}

}  // namespace thornbrake::cli
