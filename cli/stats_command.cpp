/*
 * Provides the "stats" subcommand, which runs a scenario over many seeds and reports the spread of
 * every summary figure. AddStatsCommand registers the options. RunStats then checks option
 * combinations, reads the scenario and settings, and adds a second settings for --vs. It runs the
 * seed batch and builds a text report: one statistics table, or an A/B comparison with paired
 * per-seed shares. It can also build JSON, CSV and histograms, all written through the command's
 * output files and committed at the end. Every statistic comes from one column, a single figure
 * across all seeds for one settings.
 */
#include "cli/stats_command.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/settings/settings_choice.h"
#include "app/statistics.h"
#include "cli/cli_errors.h"
#include "cli/command_inputs.h"
#include "cli/histogram_plot.h"
#include "cli/output_paths.h"
#include "cli/seed_batch.h"
#include "cli/terminal_text.h"
#include "report/json_text.h"
#include "report/report_json.h"

namespace thornbrake::cli {
namespace {

using app::SeedBatch;
using app::Spread;
using app::SpreadOf;

using report::Figure;
using report::Summary;
using report::Who;

// The most histograms chosen when --figures names none.
constexpr std::size_t kMostHistograms = 8;

// "264" when every seed gave it, else "264 (seed 7)".
std::string Extreme(double value, int decimals, std::uint64_t seed, bool varies) {
    // Precision is a nested argument: 264.0 with 1 decimal prints "264.0".
    std::string text = fmt::format("{:.{}f}", value, decimals);
    // The seed is named only when the figure varies; a constant figure came from every seed.
    if (varies) text += fmt::format(" (seed {})", seed);
    return text;
}

// The min and max strings are built first, so the last two columns can be as wide as the longest
// of them.
std::string StatsTable(const Summary& names, const std::vector<Spread>& spreads, const SeedBatch& batch) {
    std::vector<std::string> mins;
    std::vector<std::string> maxes;
    // At least 10, and 2 more than the longest entry: "264.0 (seed 12)" is 15 characters, giving
    // 17.
    std::size_t width = 10;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Spread& s = spreads[i];
        const bool varies = s.max > s.min;
        mins.push_back(Extreme(s.min, names[i].decimals, batch.SeedOf(s.minAt), varies));
        maxes.push_back(Extreme(s.max, names[i].decimals, batch.SeedOf(s.maxAt), varies));
        width = std::max({width, mins.back().size() + 2, maxes.back().size() + 2});
    }
    std::string out = fmt::format("{:<38}{:>10}{:>10}{:>10}{:>10}{:>{}}{:>{}}\n", "Statistics", "mean", "p5",
                                  "median", "p95", "min", width, "max", width);
    std::optional<Who> group;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Figure& f = names[i];
        // A group heading is printed each time the Who changes between neighbouring figures; the
        // assignment inside the call records the new group.
        if (!group || *group != f.who) out += fmt::format("  {}\n", report::NamesOf(*(group = f.who)).group);
        const Spread& s = spreads[i];
        const int d = f.decimals + 1;
        // The mean and interpolated percentiles carry one more decimal than the figure.
        out += fmt::format("    {:<34}{:>10.{}f}{:>10.{}f}{:>10.{}f}{:>10.{}f}{:>{}}{:>{}}\n", f.label, s.mean, d,
                           s.p5, d, s.median, d, s.p95, d, mins[i], width, maxes[i], width);
    }
    return out;
}

// A and B over the same seeds: each mean, the difference, and how often B
// came out higher or lower on the same seed, as the figure is shown (two
// sums of single-precision amounts that differ in their last bits are the
// same figure).
struct Paired {
    // Ties count in neither share, so higher plus lower can be below 1.
    double higher = 0.0;  // share of seeds where B > A
    double lower = 0.0;
};

// a and b hold the same seeds in the same order.
Paired PairedShares(const Figure& figure, const std::vector<double>& a, const std::vector<double>& b) {
    Paired p;
    for (std::size_t r = 0; r < a.size(); ++r) {
        // Comparing at the shown precision makes values that differ only past those decimals a
        // tie.
        const double shownA = report::Shown(a[r], figure.decimals);
        const double shownB = report::Shown(b[r], figure.decimals);
        // A bool adds 1 or 0.
        p.higher += shownB > shownA;
        p.lower += shownB < shownA;
    }
    // a.size() is the run count, which --runs keeps at 1 or more.
    p.higher /= static_cast<double>(a.size());
    p.lower /= static_cast<double>(a.size());
    return p;
}

std::string ComparisonTable(const Summary& names, const SeedBatch& batch) {
    std::string out = fmt::format("{:<38}{:>10}{:>10}{:>10}{:>10}{:>10}\n", "Statistics (mean)", "A", "B",
                                  "B - A", "B higher", "B lower");
    std::optional<Who> group;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Figure& f = names[i];
        if (!group || *group != f.who) out += fmt::format("  {}\n", report::NamesOf(*(group = f.who)).group);
        // Column(k, i) is figure i across every seed under settings k.
        const std::vector<double> a = batch.Column(0, i);
        const std::vector<double> b = batch.Column(1, i);
        const double meanA = SpreadOf(a).mean;
        const double meanB = SpreadOf(b).mean;
        const Paired p = PairedShares(f, a, b);
        const int d = f.decimals + 1;
        // The difference is taken from the rounded means, so it matches the two printed columns:
        // 1.25 and 1.35 give +0.10. The shares print as whole percents.
        out += fmt::format("    {:<34}{:>10.{}f}{:>10.{}f}{:>+10.{}f}{:>9.0f}%{:>9.0f}%\n", f.label, meanA, d, meanB,
                           d, report::Shown(meanB, d) - report::Shown(meanA, d), d, 100.0 * p.higher,
                           100.0 * p.lower);
    }
    return out;
}

// "died in 3 of 20 runs (15%)": the one figure people ask about as a share.
std::string DeathLine(const SeedBatch& batch, std::size_t settings, std::string_view who) {
    // With deaths 3 and runs 20, the line reads "3 of 20 runs (15%)".
    const int deaths = app::DeathsIn(batch, settings);
    return fmt::format("{}died in {} of {} runs ({:.0f}%)\n", who, deaths, batch.runs, 100.0 * deaths / batch.runs);
}

nlohmann::json FiguresJson(const Summary& names, const SeedBatch& batch, std::size_t settings) {
    nlohmann::json table = nlohmann::json::object();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Keyed by each figure's JSON name; firstSeed goes along with each spread.
        table[std::string(names[i].key)] = app::SpreadJson(SpreadOf(batch.Column(settings, i)), batch.firstSeed);
    }
    return table;
}

nlohmann::json RunFiguresJson(const Summary& names, const std::vector<double>& run) {
    nlohmann::json j = nlohmann::json::object();
    // run holds the figures in summary order.
    for (std::size_t i = 0; i < names.size(); ++i) j[std::string(names[i].key)] = run[i];
    return j;
}

// One row per seed (and per settings file with --vs), every figure a column.
std::string SeedsCsv(const Summary& names, const SeedBatch& batch) {
    // Two settings mean --vs was given.
    const bool paired = batch.figures.size() > 1;
    std::string out = paired ? "seed,settings" : "seed";
    for (const Figure& f : names) out += fmt::format(",{}", f.key);
    out += "\n";
    // Rows are grouped by seed, A before B.
    for (std::size_t r = 0; r < static_cast<std::size_t>(batch.runs); ++r) {
        for (std::size_t k = 0; k < batch.figures.size(); ++k) {
            out += std::to_string(batch.SeedOf(r));
            if (paired) out += k == 0 ? ",A" : ",B";
            // fmt's "{}" prints each double in its shortest form that reads back to the same
            // value.
            for (const double v : batch.figures[k][r]) out += fmt::format(",{}", v);
            out += "\n";
        }
    }
    return out;
}

// The histograms --plot draws: the figures asked for, else up to eight that
// vary (in A or, with --vs, in B); with --vs each holds B's values too.
std::vector<Histogram> ChooseHistograms(const Summary& names, const SeedBatch& batch,
                                        const std::vector<std::size_t>& wanted) {
    const bool compared = batch.figures.size() > 1;
    // values come from A; compared is filled only with --vs.
    auto histogramOf = [&](std::size_t i) {
        return Histogram{std::string(names[i].label), batch.Column(0, i),
                         compared ? batch.Column(1, i) : std::vector<double>{}};
    };
    std::vector<Histogram> histograms;
    // Figures asked for are drawn whether or not they vary, and without the cap.
    for (const std::size_t i : wanted) histograms.push_back(histogramOf(i));
    // Runs only when no figures were asked for, and stops at the cap.
    for (std::size_t i = 0; wanted.empty() && i < names.size() && histograms.size() < kMostHistograms; ++i) {
        Histogram h = histogramOf(i);
        const Spread a = SpreadOf(h.values);
        // A figure counts as varying when A spreads, or when B's range differs from A's: A all 5
        // and B all 6 is drawn.
        const bool varies = a.max > a.min || (compared && (SpreadOf(h.compared).min != a.min ||
                                                           SpreadOf(h.compared).max != a.max));
        if (varies) histograms.push_back(std::move(h));
    }
    return histograms;
}

}  // namespace

CLI::App* AddStatsCommand(CLI::App& app, StatsArgs& args) {
    CLI::App* command = app.add_subcommand(
        "stats", "Run a scenario over many seeds on all cores and show the mean, p5, median, p95, min and "
                 "max of every summary figure");
    command->add_option("SCENARIO", args.scenario, "The scenario file (TOML)")->required();
    // The range keeps runs at 1 or more, which the per-run divisions rely on.
    command->add_option("--runs", args.runs, "How many runs (seeds)")->type_name("N")->check(CLI::Range(1, 1000000))->capture_default_str();
    command->add_option("--jobs", args.jobs, "Worker processes (default: every core)")
        ->type_name("J")
        ->check(CLI::Range(1, 1024));
    command->add_option("--settings", args.settings,
                        "Settings file to use instead of the scenario's (the scenario's overrides still apply)")
        ->type_name("INI");
    AddSeedOption(*command, args.seed, "First seed (default: the scenario's); runs use seed, seed+1, ...");
    command->add_option("--vs", args.vs,
                        "Also run this settings file over the same seeds and compare: each mean for A and B, "
                        "the difference, and the share of seeds where B is higher and lower")
        ->type_name("B.ini");
    command->add_option("--json", args.json, "Write the statistics and every seed's figures as JSON to FILE ('-': "
                                             "standard output)")
        ->type_name("FILE");
    command->add_option("--csv", args.csv, "Write every seed's figures as CSV to FILE, one row per seed")
        ->type_name("FILE");
    command->add_option("--plot", args.plot, "Draw histograms of the figures that vary (.png or .svg)")
        ->type_name("FILE");
    command->add_option("--figures", args.figures,
                        "The figures --plot draws, by their JSON names (trips,health_lost,...); default: up to "
                        "eight that vary")
        ->type_name("NAME,...")
        ->delimiter(',');
    NeedFileNames(*command, {"SCENARIO", "--settings", "--vs", "--json", "--csv", "--plot"});
    command->footer(
        "Examples:\n"
        "  thornbrake-sim stats scenarios/bush-thicket.toml --runs 200\n"
        "  thornbrake-sim stats scenarios/default.toml --runs 500 --jobs 2 --plot spread.png\n"
        "  thornbrake-sim stats scenarios/default.toml --runs 100 --settings my.ini --json stats.json\n"
        "  thornbrake-sim stats scenarios/default.toml --runs 200 --settings A.ini --vs B.ini --csv seeds.csv\n"
        "\n"
        "min and max name the first seed that gave them. A progress bar shows on an interactive terminal, and\n"
        "a progress line every few seconds otherwise. Exit codes: 0 fine, 2 bad input.\n");
    return command;
}

int RunStats(const StatsArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        const Output outputs[] = {{"--json", &args.json, false, true},
                                  {"--csv", &args.csv, false, true},
                                  {"--plot", &args.plot, true}};
        // Checked before any file is read or any run starts.
        if (!args.figures.empty() && args.plot.empty()) {
            throw InputError("--figures chooses what --plot draws; add --plot FILE");
        }
        // Figure names are checked against the summary before the runs start, not after them.
        const std::vector<std::size_t> plotted = app::FigureIndices(report::EmptySummary(), args.figures, "--figures");
        CommandInputs inputs = ReadCommandInputs(args.scenario, args.settings, outputs, out, args.vs);
        const scenario::Scenario& s = inputs.scenario;
        OutputFiles& files = inputs.outputs;
        std::vector<report::SettingsAsRead> settings = {inputs.settings};
        // The --vs file gets the same scenario overrides as A.
        if (!args.vs.empty()) settings.push_back(app::ChooseSettings(s, args.vs));
        // Warnings for both settings show before the long batch starts.
        for (const report::SettingsAsRead& each : settings) NoteSettingsWarnings(each, err);
        const SeedBatch batch =
            RunSeedBatch(s, settings, args.seed.value_or(s.seed), args.runs, args.jobs, err);
        const Summary names = report::EmptySummary();
        const std::uint64_t lastSeed = batch.LastSeed();

        std::string report = fmt::format("{} ({}): {} run{}, seeds {} to {}, {:.1f} s of game time each\n",
                                          s.name, args.scenario, args.runs, args.runs == 1 ? "" : "s", batch.firstSeed, lastSeed, s.duration);
        if (settings.size() == 1) {
            std::vector<Spread> spreads;
            for (std::size_t i = 0; i < names.size(); ++i) spreads.push_back(SpreadOf(batch.Column(0, i)));
            report += fmt::format("settings: {}\n\n", settings[0].source);
            report += StatsTable(names, spreads, batch);
            report += "\n" + DeathLine(batch, 0, "");
        } else {
            report += fmt::format("A: {}\nB: {}\n\n", settings[0].source, settings[1].source);
            report += ComparisonTable(names, batch);
            report += "\n" + DeathLine(batch, 0, "A: ") + DeathLine(batch, 1, "B: ");
        }

        std::string json;
        if (!args.json.empty()) {
            nlohmann::json j;
            j["scenario"] = {{"file", args.scenario}, {"name", s.name}, {"seconds", s.duration}};
            j["runs"] = args.runs;
            j["seeds"] = {{"first", batch.firstSeed}, {"last", lastSeed}};
            nlohmann::json perSeed = nlohmann::json::array();
            if (settings.size() == 1) {
                j["settings"] = report::SettingsToJson(settings[0]);
                j["figures"] = FiguresJson(names, batch, 0);
                for (std::size_t r = 0; r < batch.figures[0].size(); ++r) {
                    nlohmann::json row = RunFiguresJson(names, batch.figures[0][r]);
                    row["seed"] = batch.SeedOf(r);
                    perSeed.push_back(row);
                }
            } else {
                const char* labels[] = {"a", "b"};
                for (std::size_t k = 0; k < 2; ++k) {
                    j[labels[k]] = {{"settings", report::SettingsToJson(settings[k])},
                                    {"figures", FiguresJson(names, batch, k)}};
                }
                nlohmann::json comparison = nlohmann::json::object();
                for (std::size_t i = 0; i < names.size(); ++i) {
                    const std::vector<double> a = batch.Column(0, i);
                    const std::vector<double> b = batch.Column(1, i);
                    const Paired p = PairedShares(names[i], a, b);
                    comparison[std::string(names[i].key)] = {
                        {"difference_b_minus_a", SpreadOf(b).mean - SpreadOf(a).mean},
                        {"b_higher_share", p.higher},
                        {"b_lower_share", p.lower}};
                }
                j["comparison"] = comparison;
                for (std::size_t r = 0; r < batch.figures[0].size(); ++r) {
                    perSeed.push_back({{"seed", batch.SeedOf(r)},
                                       {"a", RunFiguresJson(names, batch.figures[0][r])},
                                       {"b", RunFiguresJson(names, batch.figures[1][r])}});
                }
            }
            j["per_seed"] = perSeed;
            json = report::JsonText(j);
        }
        // When JSON or CSV goes to standard output, the text report is left out, so that output is
        // the only thing there.
        if (!IsStandardOutput(args.json) && !IsStandardOutput(args.csv)) PrintText(out, report);
        files.Write(args.json, json);
        if (!args.csv.empty()) files.Write(args.csv, SeedsCsv(names, batch));
        if (!args.plot.empty()) {
            const std::vector<Histogram> histograms = ChooseHistograms(names, batch, plotted);
            const std::string which = settings.size() > 1
                                          ? fmt::format("A: {} (filled)\nB: {} (outlined)", settings[0].source,
                                                        settings[1].source)
                                          : settings[0].source;
            // The title ends with A and B's sources, marked filled and outlined, when comparing.
            WriteHistograms(*files.File(args.plot),
                            fmt::format("{} - {} run{}\n{}", s.name, args.runs, args.runs == 1 ? "" : "s", which),
                            histograms);
        }
        // Commit comes last, after every output is written.
        files.Commit(err);
        return kExitOk;
    });
}

}  // namespace thornbrake::cli
