/*
 * Registers the sweep subcommand's options and runs it. The run parses one or two setting ranges,
 * plans the grid of setting values, runs the same seed batch at every point and summarizes each
 * chosen figure per point. It then prints the table and writes the JSON, CSV and plot outputs. All
 * outputs go through one OutputFiles, which is committed last, after every output has been
 * produced.
 */
#include "cli/sweep_command.h"

#include <fmt/format.h>

#include "app/run_scenario.h"
#include "app/statistics.h"
#include "app/sweep.h"
#include "cli/cli_errors.h"
#include "cli/command_inputs.h"
#include "cli/output_paths.h"
#include "cli/seed_batch.h"
#include "cli/sweep_plot.h"
#include "cli/terminal_text.h"
#include "report/json_text.h"
#include "report/summary.h"

namespace thornbrake::cli {

// Binds every option into args; CLI11 checks the ranges only for options actually given. A --jobs
// left unset therefore keeps the default 0 from SweepArgs, even though 0 is outside the checked
// range.
CLI::App* AddSweepCommand(CLI::App& app, SweepArgs& args) {
    CLI::App* command = app.add_subcommand(
        "sweep", "Run a scenario over the same seeds at every value of a setting (or two) and show how each "
                 "figure's mean, p5, median and p95 move with it");
    command->add_option("SCENARIO", args.scenario, "The scenario file (TOML)")->required();
    command->add_option("--setting", args.sweeps, "KEY=FROM:TO:STEP: the setting and its values (once or twice)")
        ->type_name("KEY=FROM:TO:STEP")
        ->required();
    command->add_option("--figure", args.figures,
                        "A summary figure to follow, by its JSON name (health_lost, trips, ...); "
                        "default: up to four that vary")
        ->type_name("NAME");
    command->add_option("--runs", args.runs, "Seeds at every value")->type_name("N")->check(CLI::Range(1, 100000))->capture_default_str();
    command->add_option("--jobs", args.jobs, "Worker processes (default: every core)")
        ->type_name("J")
        ->check(CLI::Range(1, 1024));
    command->add_option("--settings", args.settings, "Settings file the swept values are set in")->type_name("INI");
    AddSeedOption(*command, args.seed, "First seed (default: the scenario's); runs use seed, seed+1, ...");
    command->add_option("--json", args.json, "Write the table as JSON to FILE ('-': standard output)")
        ->type_name("FILE");
    command->add_option("--csv", args.csv, "Write the table as CSV to FILE ('-': standard output)")
        ->type_name("FILE");
    command->add_option("--plot", args.plot,
                        "Draw each figure against the setting with its p5-p95 band, or as a heat map of the mean "
                        "for two settings (.png or .svg)")
        ->type_name("FILE");
    NeedFileNames(*command, {"SCENARIO", "--settings", "--json", "--csv", "--plot"});
    command->footer(
        "Examples:\n"
        "  thornbrake-sim sweep scenarios/bush-thicket.toml --setting TripChance=0:100:10 --figure trips\n"
        "  thornbrake-sim sweep scenarios/bush-thicket.toml --setting TripChance=0:100:20 "
        "--setting TripCooldown=0:8:2 --figure trips_per_minute --plot grid.png\n"
        "\n"
        "Every value sees the same seeds, so the curve is the setting's effect and not the seeds' noise.\n"
        "Exit codes: 0 fine, 2 bad input.\n");
    return command;
}

// The body throws InputError for bad input and returns kExitOk only after the outputs are
// committed.
int RunSweep(const SweepArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        // CLI11's required() guarantees at least one --setting; this caps them at two, the most
        // the table and plot lay out.
        if (args.sweeps.size() > 2) throw InputError("sweep takes one or two --setting");
        std::vector<app::SweepAxis> axes;
        for (const std::string& text : args.sweeps) axes.push_back(app::ParseSweep(text));
        // Naming one setting twice, such as TripChance=0:100:10 with TripCooldown left out, is
        // rejected before any planning.
        if (axes.size() == 2 && axes[0].key == axes[1].key) throw InputError("the two --setting name one setting");
        // Figure names are resolved against the summary layout before any file is read or any seed
        // runs, so a misspelt --figure fails at once.
        const std::vector<std::size_t> chosen = app::FigureIndices(report::EmptySummary(), args.figures, "--figure");
        const Output outputs[] = {{"--json", &args.json, false, true},
                                  {"--csv", &args.csv, false, true},
                                  {"--plot", &args.plot, true}};
        CommandInputs inputs = ReadCommandInputs(args.scenario, args.settings, outputs, out);
        const scenario::Scenario& s = inputs.scenario;
        OutputFiles& files = inputs.outputs;
        // PlanSweep yields one point per value, or per pair of values, each carrying its own
        // settings. They are collected in point order below so the batch results line up with the
        // points.
        const std::vector<app::SweepPoint> points = app::PlanSweep(s, args.scenario, axes, inputs.settings);
        NoteSettingsWarnings(inputs.settings, err);

        std::vector<report::SettingsAsRead> settings;
        for (const app::SweepPoint& point : points) settings.push_back(point.settings);
        // The first seed defaults to the scenario's own. Every point runs seeds seed, seed+1, and
        // so on, which keeps the points comparable.
        const app::SeedBatch batch = RunSeedBatch(s, settings, args.seed.value_or(s.seed), args.runs, args.jobs, err);
        const app::SweepResult sweep =
            app::SummarizeSweep(s, args.scenario, inputs.settings, axes, points, batch, chosen);

        // The text table is printed only when neither JSON nor CSV goes to standard output, so
        // machine-readable output there is never mixed with the table.
        if (!IsStandardOutput(args.json) && !IsStandardOutput(args.csv)) PrintText(out, app::SweepText(sweep));
        if (!args.json.empty()) files.Write(args.json, report::JsonText(app::SweepJson(sweep)));
        if (!args.csv.empty()) files.Write(args.csv, app::SweepCsv(sweep));
        if (!args.plot.empty()) {
            // An empty figure list means no chosen figure varies. The plot is refused then, rather
            // than drawing empty panels.
            if (sweep.figures.empty()) throw InputError("--plot " + args.plot + ": no figure varies, nothing to draw");
            // The title reads, for example, "Bush thicket - 1 seed at each value" for one run,
            // followed by the settings source on a second line.
            WriteSweepPlot(*files.File(args.plot),
                           fmt::format("{} - {} seed{} at each value\n{}", s.name, args.runs,
                                       args.runs == 1 ? "" : "s", inputs.settings.source),
                           sweep);
        }
        files.Commit(err);
        return kExitOk;
    });
}

}  // namespace thornbrake::cli
