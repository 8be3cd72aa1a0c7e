#include "sweep_command.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli_errors.h"
#include "gnuplot.h"
#include "output_paths.h"
#include "scenario_inputs.h"
#include "seed_batch.h"
#include "sim/atomic_file.h"
#include "statistics.h"
#include "terminal_text.h"
#include "tools/report/build_report.h"
#include "tools/report/json_text.h"
#include "tools/report/report_json.h"
#include "tools/settings/setting_names.h"
#include "tools/settings/settings_text.h"

namespace thornbrake::cli {
namespace {

// Enough to read a curve; more is a long wait and an unreadable table.
constexpr std::size_t kMostPoints = 1000;
constexpr std::size_t kMostDefaultFigures = 4;

std::int64_t WholeNumber(std::string_view text, const std::string& sweep) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw InputError("--setting " + sweep + ": '" + std::string(text) +
                         "' is not a whole number a setting can hold");
    }
    return value;
}

struct Point {
    std::vector<std::int32_t> values;  // one per axis
};

std::string PointName(const std::vector<SweepAxis>& axes, const Point& p) {
    std::string name;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        name += (a == 0 ? "" : ", ") + axes[a].key + "=" + std::to_string(p.values[a]);
    }
    return name;
}

// "0, 3, 6, 9", or "0 to 100 by 5 (21 values)"; a range whose step passes
// its end says where it stopped.
std::string DescribeValues(const SweepAxis& axis) {
    const std::vector<std::int32_t>& v = axis.values;
    if (v.size() <= 6) {
        std::string list;
        for (const std::int32_t value : v) list += (list.empty() ? "" : ", ") + std::to_string(value);
        return list;
    }
    return fmt::format("{} to {} by {} ({} values)", v.front(), v.back(), v[1] - v[0], v.size());
}

struct FigureAt {
    std::size_t index;  // in report::EmptySummary()
    std::vector<Spread> spreads;  // one per point
};

void WriteSweepPlot(const std::string& file, const std::string& title, const std::vector<SweepAxis>& axes,
                    const std::vector<Point>& points, const std::vector<FigureAt>& figures,
                    const report::Summary& names) {
    CheckPlotPath(file);
    const std::size_t columns = figures.size() > 1 ? 2 : 1;
    const int rows = static_cast<int>((figures.size() + columns - 1) / columns);
    std::string s = GnuplotTerminal(file, 900 * static_cast<int>(columns), 420 * rows + 80);
    for (std::size_t f = 0; f < figures.size(); ++f) {
        s += fmt::format("$f{} << EOD\n", f);
        for (std::size_t p = 0; p < points.size(); ++p) {
            const Spread& sp = figures[f].spreads[p];
            if (axes.size() == 2 && p > 0 && points[p].values[0] != points[p - 1].values[0]) s += "\n";
            for (const std::int32_t v : points[p].values) s += fmt::format("{} ", v);
            s += fmt::format("{} {} {} {}\n", sp.mean, sp.p5, sp.median, sp.p95);
        }
        s += "EOD\n";
    }
    s += fmt::format("set multiplot layout {},{} title {} font ',12'\n", rows, columns, GnuplotQuote(title));
    s += "set grid lc rgb '#dddddd'\n";
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const std::string label(names[figures[f].index].label);
        s += fmt::format("set title {} font ',12'\n", GnuplotQuote(label));
        s += fmt::format("set xlabel {}\n", GnuplotQuote(axes[0].key));
        if (axes.size() == 1) {
            s += "set key top left\nunset ylabel\n";
            s += fmt::format(
                "plot $f{0} using 1:3:5 with filledcurves fc rgb '#aed6f1' fs solid 0.6 title 'p5 to p95', "
                "$f{0} using 1:4 with lines lw 2 lc rgb '#1f618d' title 'median', "
                "$f{0} using 1:2 with linespoints pt 7 ps 0.6 lc rgb '#c0392b' title 'mean'\n",
                f);
        } else {
            s += fmt::format("set ylabel {}\nunset key\nset view map\n", GnuplotQuote(axes[1].key));
            s += fmt::format("set cblabel 'mean'\nplot $f{} using 1:2:3 with image\n", f);
            s += "unset view\n";
        }
    }
    s += "unset multiplot\n";
    RunGnuplot(s, file);
}

}  // namespace

SweepAxis ParseSweep(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw InputError("--setting " + text + ": write KEY=FROM:TO:STEP");
    const std::string key = text.substr(0, equals);
    const SettingSpec* setting = settings_tools::FindSetting(key);
    if (setting == nullptr) throw InputError("--setting " + text + ": '" + key + "' is not one of the thirteen settings");
    const std::string range = text.substr(equals + 1);
    const std::size_t first = range.find(':');
    const std::size_t second = first == std::string::npos ? first : range.find(':', first + 1);
    if (second == std::string::npos) throw InputError("--setting " + text + ": write KEY=FROM:TO:STEP");
    const std::int64_t from = WholeNumber(range.substr(0, first), text);
    const std::int64_t to = WholeNumber(range.substr(first + 1, second - first - 1), text);
    const std::int64_t step = WholeNumber(range.substr(second + 1), text);
    if (step <= 0) throw InputError("--setting " + text + ": the step must be 1 or more");
    if (to < from) throw InputError("--setting " + text + ": FROM must not be above TO");
    if ((to - from) / step + 1 > static_cast<std::int64_t>(kMostPoints)) {
        throw InputError(fmt::format("--setting {}: more than {} values", text, kMostPoints));
    }
    SweepAxis axis{setting->key, {}};
    for (std::int64_t v = from; v <= to; v += step) axis.values.push_back(static_cast<std::int32_t>(v));
    return axis;
}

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
    command->add_option("--runs", args.runs, "Seeds at every value")->type_name("N")->check(CLI::Range(1, 100000));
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
        std::vector<SweepAxis> axes;
        for (const std::string& text : args.sweeps) axes.push_back(ParseSweep(text));
        if (axes.size() == 2 && axes[0].key == axes[1].key) throw InputError("the two --setting name one setting");
        const report::Summary names = report::EmptySummary();
        const std::vector<std::size_t> chosen = FigureIndices(names, args.figures, "--figure");
        const Output outputs[] = {{"--json", &args.json, false, true},
                                  {"--csv", &args.csv, false, true},
                                  {"--plot", &args.plot, true}};
        const CommandInputs inputs = ReadCommandInputs(args.scenario, args.settings, outputs);
        const scenario::Scenario& s = inputs.scenario;
        for (const auto& o : s.overrides) {
            for (const SweepAxis& axis : axes) {
                if (settings_tools::FindSetting(o.key) == settings_tools::FindSetting(axis.key)) {
                    throw InputError(args.scenario + ": the scenario sets " + axis.key +
                                     " in [overrides], which would hide the sweep; sweep another setting");
                }
            }
        }
        NoteSettingsWarnings(inputs.settings, err);

        std::vector<Point> points;
        for (const std::int32_t v : axes[0].values) {
            if (axes.size() == 1) {
                points.push_back({{v}});
                continue;
            }
            for (const std::int32_t w : axes[1].values) points.push_back({{v, w}});
        }
        if (points.size() > kMostPoints) throw InputError(fmt::format("more than {} combinations", kMostPoints));
        const std::string base = inputs.settings.fileText.value_or("");
        std::vector<SettingsChoice> choices;
        for (const Point& p : points) {
            std::vector<settings_tools::SettingOverride> swept;
            for (std::size_t a = 0; a < axes.size(); ++a) swept.push_back({axes[a].key, p.values[a]});
            SettingsChoice choice = inputs.settings;
            choice.fileText = settings_tools::ApplyOverrides(base, swept);
            choice.source = inputs.settings.source + ", " + PointName(axes, p);
            choices.push_back(std::move(choice));
        }
        const SeedBatch batch = RunSeedBatch(s, choices, args.seed.value_or(s.seed), args.runs, args.jobs, err);

        std::vector<FigureAt> figures;
        for (std::size_t i = 0; i < names.size(); ++i) {
            FigureAt f{i, {}};
            bool varies = false;
            for (std::size_t p = 0; p < points.size(); ++p) {
                f.spreads.push_back(SpreadOf(batch.Column(p, i)));
                varies = varies || f.spreads.back().max > f.spreads.back().min || f.spreads.back().mean != f.spreads[0].mean;
            }
            const bool wanted = chosen.empty() ? varies && figures.size() < kMostDefaultFigures
                                               : std::find(chosen.begin(), chosen.end(), i) != chosen.end();
            if (wanted) figures.push_back(std::move(f));
        }
        if (!chosen.empty()) {
            // In the order asked for.
            std::sort(figures.begin(), figures.end(), [&](const FigureAt& a, const FigureAt& b) {
                return std::find(chosen.begin(), chosen.end(), a.index) < std::find(chosen.begin(), chosen.end(), b.index);
            });
        }
        const std::uint64_t lastSeed = batch.SeedOf(static_cast<std::size_t>(args.runs) - 1);

        std::string text = fmt::format("{} ({}): {} seed{} ({} to {}) at each of {} {}\n", s.name, args.scenario,
                                       args.runs, args.runs == 1 ? "" : "s", batch.firstSeed, lastSeed, points.size(),
                                       axes.size() == 1 ? (points.size() == 1 ? "value" : "values")
                                                        : (points.size() == 1 ? "combination" : "combinations"));
        for (const SweepAxis& axis : axes) text += fmt::format("{}: {}\n", axis.key, DescribeValues(axis));
        text += fmt::format("settings: {}\n", inputs.settings.source);
        if (figures.empty()) text += "\nNo figure varies over this sweep.\n";
        // A column per setting, as wide as its name.
        std::vector<std::size_t> widths;
        std::string axisTitle;
        for (const SweepAxis& axis : axes) {
            widths.push_back(std::max<std::size_t>(12, axis.key.size() + 2));
            axisTitle += fmt::format("{:>{}}", axis.key, widths.back());
        }
        for (const FigureAt& f : figures) {
            const report::Figure& name = names[f.index];
            const int d = name.decimals + 1;
            text += fmt::format("\n{}\n{}{:>10}{:>10}{:>10}{:>10}\n", name.label, axisTitle, "mean", "p5", "median",
                                "p95");
            for (std::size_t p = 0; p < points.size(); ++p) {
                for (std::size_t a = 0; a < axes.size(); ++a) text += fmt::format("{:>{}}", points[p].values[a], widths[a]);
                const Spread& sp = f.spreads[p];
                text += fmt::format("{:>10.{}f}{:>10.{}f}{:>10.{}f}{:>10.{}f}\n", sp.mean, d, sp.p5, d, sp.median, d,
                                    sp.p95, d);
            }
        }

        std::string csv;
        for (const SweepAxis& axis : axes) csv += axis.key + ",";
        csv += "figure,mean,p5,median,p95\n";
        nlohmann::json jsonPoints = nlohmann::json::array();
        for (std::size_t p = 0; p < points.size(); ++p) {
            nlohmann::json values = nlohmann::json::object();
            for (std::size_t a = 0; a < axes.size(); ++a) values[axes[a].key] = points[p].values[a];
            nlohmann::json table = nlohmann::json::object();
            for (const FigureAt& f : figures) {
                const Spread& sp = f.spreads[p];
                const std::string key(names[f.index].key);
                table[key] = {{"mean", sp.mean}, {"p5", sp.p5}, {"median", sp.median}, {"p95", sp.p95}};
                for (const std::int32_t v : points[p].values) csv += std::to_string(v) + ",";
                csv += fmt::format("{},{},{},{},{}\n", key, sp.mean, sp.p5, sp.median, sp.p95);
            }
            jsonPoints.push_back({{"values", values}, {"figures", table}});
        }
        std::string json;
        if (!args.json.empty()) {
            nlohmann::json j;
            j["scenario"] = {{"file", args.scenario}, {"name", s.name}, {"seconds", s.duration}};
            j["settings"] = report::SettingsToJson(
                report::ReadReportSettings(inputs.settings.fileText, s.overrides, inputs.settings.source));
            j["runs"] = args.runs;
            j["seeds"] = {{"first", batch.firstSeed}, {"last", lastSeed}};
            nlohmann::json jsonAxes = nlohmann::json::array();
            for (const SweepAxis& axis : axes) jsonAxes.push_back({{"key", axis.key}, {"values", axis.values}});
            j["axes"] = jsonAxes;
            j["points"] = jsonPoints;
            json = report::JsonText(j);
        }
        if (!IsStandardOutput(args.json) && !IsStandardOutput(args.csv)) PrintText(out, text);
        if (!args.json.empty()) WriteOutput(args.json, json, out, err);
        if (!args.csv.empty()) WriteOutput(args.csv, csv, out, err);
        if (!args.plot.empty()) {
            if (figures.empty()) throw InputError("--plot " + args.plot + ": no figure varies, nothing to draw");
            WriteSweepPlot(args.plot,
                           fmt::format("{} - {} seed{} at each value\n{}", s.name, args.runs,
                                       args.runs == 1 ? "" : "s", inputs.settings.source),
                           axes, points, figures, names);
            NoteWritten(err, args.plot);
        }
        return kExitOk;
    });
}

}  // namespace thornbrake::cli
