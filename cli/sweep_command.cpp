#include "cli/sweep_command.h"

#include <filesystem>

#include <fmt/format.h>

#include "app/run_scenario.h"
#include "app/statistics.h"
#include "app/sweep.h"
#include "cli/cli_errors.h"
#include "cli/command_inputs.h"
#include "cli/gnuplot.h"
#include "cli/output_paths.h"
#include "cli/seed_batch.h"
#include "cli/terminal_text.h"
#include "report/json_text.h"
#include "report/summary.h"

namespace thornbrake::cli {
namespace {

using app::Spread;
using app::SpreadOf;

void WriteSweepPlot(AtomicFile& output, const std::string& title, const app::SweepResult& sweep) {
    const std::filesystem::path& file = output.Target();
    const std::vector<app::SweepAxis>& axes = sweep.axes;
    const std::vector<std::vector<std::int32_t>>& points = sweep.points;
    const std::vector<app::SweepFigure>& figures = sweep.figures;
    const report::Summary names = report::EmptySummary();
    const std::size_t columns = figures.size() > 1 ? 2 : 1;
    const int rows = static_cast<int>((figures.size() + columns - 1) / columns);
    std::string s = GnuplotTerminal(file, 900 * static_cast<int>(columns), 420 * rows + 80);
    for (std::size_t f = 0; f < figures.size(); ++f) {
        s += fmt::format("$f{} << EOD\n", f);
        for (std::size_t p = 0; p < points.size(); ++p) {
            const Spread& sp = figures[f].spreads[p];
            if (axes.size() == 2 && p > 0 && points[p][0] != points[p - 1][0]) s += "\n";
            for (const std::int32_t v : points[p]) s += fmt::format("{} ", v);
            s += fmt::format("{} {} {} {}\n", sp.mean, sp.p5, sp.median, sp.p95);
        }
        s += "EOD\n";
    }
    s += fmt::format("set multiplot layout {},{} title {} font ',12'\n", rows, columns, text::Escape(title, text::EscapeFor::GnuplotString));
    s += "set grid lc rgb '#dddddd'\n";
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const std::string label(names[figures[f].index].label);
        s += fmt::format("set title {} font ',12'\n", text::Escape(label, text::EscapeFor::GnuplotString));
        s += fmt::format("set xlabel {}\n", text::Escape(axes[0].key, text::EscapeFor::GnuplotString));
        if (axes.size() == 1) {
            s += "set key top left\nunset ylabel\n";
            s += fmt::format(
                "plot $f{0} using 1:3:5 with filledcurves fc rgb '#aed6f1' fs solid 0.6 title 'p5 to p95', "
                "$f{0} using 1:4 with lines lw 2 lc rgb '#1f618d' title 'median', "
                "$f{0} using 1:2 with linespoints pt 7 ps 0.6 lc rgb '#c0392b' title 'mean'\n",
                f);
        } else {
            s += fmt::format("set ylabel {}\nunset key\nset view map\n", text::Escape(axes[1].key, text::EscapeFor::GnuplotString));
            s += fmt::format("set cblabel 'mean'\nplot $f{} using 1:2:3 with image\n", f);
            s += "unset view\n";
        }
    }
    s += "unset multiplot\n";
    RunGnuplot(s, output);
}

}  // namespace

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

int RunSweep(const SweepArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        if (args.sweeps.size() > 2) throw InputError("sweep takes one or two --setting");
        std::vector<app::SweepAxis> axes;
        for (const std::string& text : args.sweeps) axes.push_back(app::ParseSweep(text));
        if (axes.size() == 2 && axes[0].key == axes[1].key) throw InputError("the two --setting name one setting");
        const std::vector<std::size_t> chosen = app::FigureIndices(report::EmptySummary(), args.figures, "--figure");
        const Output outputs[] = {{"--json", &args.json, false, true},
                                  {"--csv", &args.csv, false, true},
                                  {"--plot", &args.plot, true}};
        CommandInputs inputs = ReadCommandInputs(args.scenario, args.settings, outputs, out);
        const scenario::Scenario& s = inputs.scenario;
        OutputFiles& files = inputs.outputs;
        const std::vector<app::SweepPoint> points = app::PlanSweep(s, args.scenario, axes, inputs.settings);
        NoteSettingsWarnings(inputs.settings, err);

        std::vector<report::SettingsAsRead> settings;
        for (const app::SweepPoint& point : points) settings.push_back(point.settings);
        const app::SeedBatch batch = RunSeedBatch(s, settings, args.seed.value_or(s.seed), args.runs, args.jobs, err);
        const app::SweepResult sweep =
            app::SummarizeSweep(s, args.scenario, inputs.settings, axes, points, batch, chosen);

        if (!IsStandardOutput(args.json) && !IsStandardOutput(args.csv)) PrintText(out, app::SweepText(sweep));
        if (!args.json.empty()) files.Write(args.json, report::JsonText(app::SweepJson(sweep)));
        if (!args.csv.empty()) files.Write(args.csv, app::SweepCsv(sweep));
        if (!args.plot.empty()) {
            if (sweep.figures.empty()) throw InputError("--plot " + args.plot + ": no figure varies, nothing to draw");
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
