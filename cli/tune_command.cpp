/*
 * Implements the `tune` subcommand. AddTuneCommand declares its options and builds the help
 * footer, including the list of ready goals. RunTune runs inside ReportingErrors. It checks the
 * options before any file is read, then reads the scenario and settings and turns the options into
 * a TuneQuestion. PrepareTune sets up the result; only figures that come from runs are searched,
 * by running every proposed value over the same seeds. The text answer, JSON, commented settings
 * file and plot are then written, all files are committed once, and finally any scenario overrides
 * the written settings carry are noted.
 */
#include "cli/tune_command.h"

#include <vector>

#include <fmt/format.h>

#include "app/settings/default_settings_file.h"
#include "app/sweep.h"
#include "app/tune/tune_goals.h"
#include "app/tune/tune_question.h"
#include "app/tune/tune_search.h"
#include "app/tune/tune_text.h"
#include "cli/cli_errors.h"
#include "cli/command_inputs.h"
#include "cli/output_paths.h"
#include "cli/seed_batch.h"
#include "cli/terminal_text.h"
#include "cli/tune_plot.h"
#include "report/json_text.h"

namespace thornbrake::cli {
namespace {

// Builds the "Goals" part of the footer from app::TuneGoals(). Each goal gives a first line with
// its name and example value as NAME=N plus its question, and an indented second line with its
// `number` text.
std::string GoalsHelp() {
    std::string text = "Goals (--goal NAME=N):\n";
    for (const app::TuneGoal& goal : app::TuneGoals()) {
        text += fmt::format("  {}={}  {}\n      {}\n", goal.name, app::PlainNumber(goal.example), goal.question,
                            goal.number);
    }
    return text;
}

// The question as the options put it, each option checked before any file
// is read.
struct Asked {
    // Set only in the --goal form. There `setting` stays nullptr and `target` and `statistic` stay
    // unset, so RunTune chooses GoalQuestion whenever this holds a value.
    std::optional<app::GoalAsked> goal;
    // Points at what ParseVary returned by reference; it is dereferenced only when `goal` is
    // empty.
    const SettingSpec* setting = nullptr;
    app::TuneTarget target;
    std::optional<app::Statistic> statistic;
    // Unset when --range was not given; it is handed on as is to GoalQuestion or MakeQuestion in
    // both forms.
    std::optional<app::TuneRange> range;
};

// The two forms exclude each other. --goal with any of --vary, --target or --stat throws the first
// error. Without --goal, both --vary and --target are needed and --stat is optional. For example,
// `--goal horse-survives=1 --stat mean` is refused here. Each Parse call may throw as well, and
// all of this happens before RunTune reads any file.
Asked ReadOptions(const TuneArgs& args) {
    Asked asked;
    if (!args.goal.empty()) {
        if (!args.vary.empty() || !args.target.empty() || !args.stat.empty()) {
            throw InputError("--goal asks its own question: give --goal, or --vary with --target (and --stat)");
        }
        asked.goal = app::ParseGoal(args.goal);
    } else {
        if (args.vary.empty() || args.target.empty()) {
            throw InputError("tune needs --vary SETTING and --target FIGURE=VALUE, or --goal NAME=N");
        }
        asked.setting = &app::ParseVary(args.vary);
        asked.target = app::ParseTarget(args.target);
        if (!args.stat.empty()) asked.statistic = app::ParseStatistic(args.stat);
    }
    if (!args.range.empty()) asked.range = app::ParseRange(args.range);
    return asked;
}

// Runs what the search proposes, round after round, over the same seeds.
app::TuneAnswer Search(const app::TuneQuestion& question, const scenario::Scenario& scenario,
                       const report::SettingsAsRead& settings, std::uint64_t firstSeed, const TuneArgs& args,
                       std::FILE* err) {
    // Each round, SettingsForValues turns the proposed values into one settings set per value.
    // RunSeedBatch runs each set for args.runs seeds from firstSeed using args.jobs workers.
    // MeasureRuns reduces the batch to what the search takes in. Because firstSeed never changes
    // between rounds, values differ only by the setting, never by the seeds.
    app::TuneSearch search(question.Terms());
    while (!search.Done()) {
        const std::vector<std::int32_t> values = search.Proposal();
        const std::vector<report::SettingsAsRead> each = app::SettingsForValues(question, settings, values);
        const app::SeedBatch batch = RunSeedBatch(scenario, each, firstSeed, args.runs, args.jobs, err);
        search.Take(app::MeasureRuns(question, values, batch));
    }
    return search.Answer();
}

// The values the answer was found with, the tuned one among them: the
// settings file's and the scenario's overrides on top.
std::vector<std::int32_t> TunedValues(const app::TuneResult& result) {
    // Asks for settings at the single answer value and takes the only entry, so the readings carry
    // the settings file's values and overrides with the tuned setting replaced. The returned
    // values follow the order of the readings.
    const report::SettingsAsRead tuned =
        app::SettingsForValues(result.question, result.settings, std::vector{result.answer.at.value}).front();
    std::vector<std::int32_t> values;
    for (const SettingReading& reading : tuned.readings) values.push_back(reading.value);
    return values;
}

// Says nothing when the scenario has no overrides. Otherwise it joins them as "A=1, B=2" and names
// the written file, or says "the settings file written" when it went to standard output, since the
// file name is then "-".
void NoteOverridesCarried(const report::SettingsAsRead& settings, const std::string& file, std::FILE* err) {
    if (settings.overrides.empty()) return;
    std::string carried;
    for (const SettingOverride& o : settings.overrides) {
        carried += (carried.empty() ? "" : ", ") + o.key + "=" + std::to_string(o.value);
    }
    PrintText(err, fmt::format("{} also holds the scenario's [overrides] {}, with which the answer was found\n",
                               IsStandardOutput(file) ? "the settings file written" : file, carried));
}

}  // namespace

// The options bind to fields of `args` by reference, so `args` must outlive parsing. --runs and
// --jobs are range-checked by CLI11. --jobs keeps TuneArgs' 0 when it is not given. The footer is
// built once, at registration.
CLI::App* AddTuneCommand(CLI::App& app, TuneArgs& args) {
    CLI::App* command = app.add_subcommand(
        "tune", "Find the value of one setting that brings a figure nearest a target, or the largest that keeps "
                "it within a limit, over the same seeds at every value tried");
    command->add_option("SCENARIO", args.scenario, "The scenario file (TOML)")->required();
    command->add_option("--vary", args.vary, "The setting to find a value for")->type_name("SETTING");
    command->add_option("--target", args.target,
                        "FIGURE=VALUE: the value that brings the figure nearest VALUE; FIGURE<=VALUE or "
                        "FIGURE>=VALUE: the largest value that keeps it within. FIGURE is a summary figure "
                        "(trips_per_minute, died, ...) or an amount of the rules (cactus_fast.health, "
                        "trip_run.chance), which is worked out without a run")
        ->type_name("FIGURE=VALUE");
    command->add_option("--goal", args.goal, "A ready question instead of --vary and --target (listed below)")
        ->type_name("NAME=N");
    command->add_option("--stat", args.stat,
                        "For a figure of runs: mean (default), median, p5 or p95; for an amount of the rules: "
                        "middle (default), low or high")
        ->type_name("STAT");
    command->add_option("--range", args.range, "The values to search (default: what the setting usually holds)")
        ->type_name("LOW:HIGH");
    command->add_option("--runs", args.runs, "Seeds at every value tried")
        ->type_name("N")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    command->add_option("--jobs", args.jobs, "Worker processes (default: every core)")
        ->type_name("J")
        ->check(CLI::Range(1, 1024));
    command->add_option("--settings", args.settings, "Settings file the values are set in")->type_name("INI");
    // Leaves `args.seed` empty when the option is absent; RunTune then falls back to the
    // scenario's seed.
    AddSeedOption(*command, args.seed, "First seed (default: the scenario's); runs use seed, seed+1, ...");
    command->add_option("--json", args.json, "Write the answer and every value tried as JSON to FILE ('-': standard output)")
        ->type_name("FILE");
    command->add_option("--write-commented", args.writeCommented,
                        "Write a commented settings file with the value found to FILE ('-': standard output)")
        ->type_name("FILE");
    command->add_option("--plot", args.plot,
                        "Draw the figure at every value tried, with the target and the answer marked (.png or .svg)")
        ->type_name("FILE");
    command->add_flag("--force", args.force, "Let --write-commented replace an existing file");
    NeedFileNames(*command, {"SCENARIO", "--settings", "--json", "--write-commented", "--plot"});
    command->footer(
        "Examples:\n"
        "  thornbrake-sim tune scenarios/bush-thicket.toml --vary TripChance --target trips_per_minute=0.5\n"
        "  thornbrake-sim tune scenarios/default.toml --vary CactusHealthDamageModifier --target 'died<=0.05'\n"
        "  thornbrake-sim tune scenarios/default.toml --vary CactusHealthDamageModifier --target cactus_fast.health=80\n"
        "  thornbrake-sim tune scenarios/horse-ride.toml --goal horse-survives=1 --write-commented horse.ini\n"
        "\n" +
        GoalsHelp() +
        "\n"
        "Every value tried sees the same seeds. Ties go to the value nearer the setting's default.\n"
        "Exit codes: 0 fine, 2 bad input.\n");
    return command;
}

int RunTune(const TuneArgs& args, std::FILE* out, std::FILE* err) {
    return ReportingErrors(err, [&] {
        // Option mistakes are reported before RefuseToReplace or any file read, so a bad question
        // costs no I/O.
        const Asked asked = ReadOptions(args);
        // Refuses an existing --write-commented target unless --force, before any simulation time
        // is spent.
        RefuseToReplace("--write-commented", args.writeCommented, args.force);
        const Output outputs[] = {{"--json", &args.json, false, true},
                                  {"--write-commented", &args.writeCommented, false, true, true},
                                  {"--plot", &args.plot, true}};
        CommandInputs inputs = ReadCommandInputs(args.scenario, args.settings, outputs, out);
        const scenario::Scenario& s = inputs.scenario;
        OutputFiles& files = inputs.outputs;

        const app::TuneQuestion question = asked.goal ? app::GoalQuestion(*asked.goal, s, asked.range)
                                                      : app::MakeQuestion(*asked.setting, asked.target,
                                                                          asked.statistic, asked.range);
        // The first seed is the --seed value, else the scenario's seed.
        app::TuneResult result = app::PrepareTune(s, args.scenario, inputs.settings, question, asked.goal, args.runs,
                                                  args.seed.value_or(s.seed));
        NoteSettingsWarnings(inputs.settings, err);
        // A figure that comes from the rules is worked out without runs, so `result.answer` is
        // left as PrepareTune set it.
        if (!result.question.figure.FromRules()) {
            result.answer = Search(result.question, s, inputs.settings, result.firstSeed, args, err);
        }

        // The text summary goes to `out` only when neither the JSON nor the commented settings are
        // going to standard output, so standard output then carries just that one document.
        if (!IsStandardOutput(args.json) && !IsStandardOutput(args.writeCommented)) {
            PrintText(out, app::TuneText(result));
        }
        if (!args.json.empty()) files.Write(args.json, report::JsonText(app::TuneJson(result)));
        if (!args.writeCommented.empty()) {
            files.Write(args.writeCommented, app::CommentedSettingsFile(TunedValues(result)));
        }
        // The plot takes the output file itself because gnuplot draws into it, rather than handing
        // back text for files.Write.
        if (!args.plot.empty()) WriteTunePlot(*files.File(args.plot), result);
        // Commit comes after every output has been written. The overrides note follows it, so the
        // note is printed only after the commit has returned.
        files.Commit(err);
        if (!args.writeCommented.empty()) NoteOverridesCarried(inputs.settings, args.writeCommented, err);
        return kExitOk;
    });
}

}  // namespace thornbrake::cli
