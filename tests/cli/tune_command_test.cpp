// thornbrake-sim tune, end to end: each answer checked against what stats
// (or check-settings, for an amount of the rules) says at that value and at
// its neighbours, for plain targets and for every goal; the files it writes
// and the mistakes it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

// Standing in a cactus for 11 s: 20 hits in the still band, each costing the
// health modifier itself, whatever the seed (see sweep_command_test.cpp).
constexpr char kStill[] = "duration = 11\nframe_time = 0.05\n[[plant]]\nmodel = \"cactus-1\"\nat = [0.3, 0]\n";

struct Setting {
    const char* section;
    const char* key;
    int defaultValue;
};

constexpr Setting kTripChance{"BUSH_EFFECT", "TripChance", 15};
constexpr Setting kHealthModifier{"PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier", 1};
constexpr Setting kHorseModifier{"HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier", 1};

// What the statistic the tune watched is at `value`, asked independently:
// stats over the same seeds with the value in a settings file, or the
// effects check-settings reports.
double Independently(const std::filesystem::path& folder, const std::string& scenario, const Setting& setting,
                     const nlohmann::json& tune, int value) {
    WriteFile(folder / "at.ini", std::string("[") + setting.section + "]\n" + setting.key + "=" +
                                     std::to_string(value) + "\n");
    const std::string figure = tune["figure"];
    const std::string statistic = tune["statistic"];
    if (tune["from_rules"].get<bool>()) {
        const ToolRun check = RunTool({"check-settings", "at.ini", "--json", "c.json"}, folder);
        EXPECT_EQ(check.exitCode, 0) << check.err;
        const nlohmann::json effects = ReadJson(folder / "c.json")["effects"];
        const std::string key = figure.substr(0, figure.find('.'));
        const std::string part = figure.substr(figure.find('.') + 1);
        for (const auto& r : effects["reactions"]) {
            if (r["key"] != key) continue;
            const double low = r[part][0].get<double>();
            const double high = r[part][1].get<double>();
            return statistic == "low" ? low : statistic == "high" ? high : (low + high) / 2.0;
        }
        ADD_FAILURE() << "no reaction " << key;
        return 0.0;
    }
    const ToolRun stats = RunTool({"stats", scenario, "--settings", "at.ini", "--runs",
                                   std::to_string(tune["runs_per_value"].get<int>()), "--json", "s.json"},
                                  folder);
    EXPECT_EQ(stats.exitCode, 0) << stats.err;
    return ReadJson(folder / "s.json")["figures"][figure][statistic].get<double>();
}

// The tune's answer holds against the statistic asked independently at the
// value and at its neighbours: nearest the target (a tie to the value
// nearer the default), or the end of the values within the limit from the
// low end, next to one that is not. What tune reports there is that very statistic.
void CheckAnswer(const std::filesystem::path& folder, const std::string& scenario, const Setting& setting,
                 const nlohmann::json& tune) {
    const int value = tune["value"];
    const double target = tune["target"];
    const std::string kind = tune["kind"];
    const int low = tune["range"][0];
    const int high = tune["range"][1];
    const std::string what = scenario + " " + setting.key + "=" + std::to_string(value);
    const double at = Independently(folder, scenario, setting, tune, value);
    EXPECT_EQ(tune["at"]["statistic"].get<double>(), at) << what;
    auto meets = [&](double s) { return kind == "largest_at_most" ? s <= target : s >= target; };
    for (const int neighbour : {value - 1, value + 1}) {
        if (neighbour < low || neighbour > high) continue;
        const double there = Independently(folder, scenario, setting, tune, neighbour);
        EXPECT_EQ(tune[neighbour < value ? "below" : "above"]["statistic"].get<double>(), there) << what;
        if (kind == "nearest") {
            const double here = std::fabs(at - target);
            const double other = std::fabs(there - target);
            EXPECT_LE(here, other) << what << " against " << neighbour;
            if (here == other) {
                EXPECT_LE(std::abs(value - setting.defaultValue), std::abs(neighbour - setting.defaultValue)) << what;
            }
        } else if (tune["reached"].get<bool>() && neighbour > value) {
            EXPECT_FALSE(meets(there)) << what << ": " << neighbour << " is within the limit too";
        }
    }
    if (kind != "nearest" && tune["reached"].get<bool>()) {
        EXPECT_TRUE(meets(at)) << what;
        // The answer says every smaller value keeps within the limit too:
        // each was run, and did.
        std::map<int, double> run;
        for (const nlohmann::json& m : tune["measured"]) run[m["value"].get<int>()] = m["statistic"].get<double>();
        for (int v = low; v < value; ++v) {
            ASSERT_TRUE(run.contains(v)) << what << ": " << v << " not run";
            EXPECT_TRUE(meets(run[v])) << what << ": " << v << " is not within the limit";
        }
    }
}

struct Tuned {
    nlohmann::json json;
    std::string text;
};

Tuned Tune(const std::filesystem::path& folder, std::vector<std::string> args) {
    args.insert(args.begin(), "tune");
    args.insert(args.end(), {"--json", "t.json"});
    const ToolRun run = RunTool(args, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return {ReadJson(folder / "t.json"), run.out};
}

TEST(TuneCommand, TheAnswerAgreesWithStatsAtTheValueAndItsNeighbours) {
    const auto folder = ScratchFolder("tune_vs_stats");
    const struct Case {
        const char* scenario;
        Setting setting;
        const char* target;
        bool fromRules;
        bool reached;
    } cases[] = {
        {"bush-thicket.toml", kTripChance, "trips_per_minute=0.5", false, true},
        {"default.toml", kHealthModifier, "cactus_fast.health=80", true, true},
        // A horse of 120 health never loses 500: the nearest the modifier gets.
        {"horse-ride.toml", kHorseModifier, "horse_health_lost=500", false, false},
    };
    for (const Case& c : cases) {
        const std::string scenario = Bundled(c.scenario).string();
        const nlohmann::json t =
            Tune(folder, {scenario, "--vary", c.setting.key, "--target", c.target, "--runs", "60"}).json;
        ASSERT_TRUE(t.contains("value")) << c.target;
        EXPECT_EQ(t["from_rules"].get<bool>(), c.fromRules) << c.target;
        EXPECT_EQ(t["reached"].get<bool>(), c.reached) << c.target;
        // Every value tried ran 60 seeds; an amount of the rules ran none.
        EXPECT_EQ(t["runs"].get<int>(), c.fromRules ? 0 : 60 * static_cast<int>(t["measured"].size())) << c.target;
        CheckAnswer(folder, scenario, c.setting, t);
    }
}

TEST(TuneCommand, EachGoalAgreesWithStats) {
    const auto folder = ScratchFolder("tune_goals");
    const struct Case {
        const char* scenario;
        Setting setting;
        const char* goal;
        const char* says;  // the answer in the player's words
    } cases[] = {
        {"bush-thicket.toml", kTripChance, "trip-every=0.5", "about one trip every"},
        {"default.toml", kHealthModifier, "cactus-bar=20", "% of a full bar"},
        {"default.toml", kHealthModifier, "never-killed=95", "you survive in"},
        {"horse-ride.toml", kHorseModifier, "horse-survives=1", "the horse keeps at least"},
    };
    for (const Case& c : cases) {
        const std::string scenario = Bundled(c.scenario).string();
        const ToolRun run = RunTool({"tune", scenario, "--goal", c.goal, "--runs", "20", "--json", "t.json"}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json t = ReadJson(folder / "t.json");
        EXPECT_EQ(t["goal"]["name"], std::string(c.goal).substr(0, std::string(c.goal).find('=')));
        EXPECT_EQ(t["setting"], c.setting.key) << c.goal;
        CheckAnswer(folder, scenario, c.setting, t);
        // --json to a file: the text is printed as well, with the goal in words.
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
}

// The still cactus loses 20 health per modifier step, the same on every
// seed: 140 is met by 7 exactly, halving the stretch from 5 to 9; 150 lies
// halfway between 7 (140) and 8 (160), and 7 is nearer the default, 1.
TEST(TuneCommand, ExactHitsAndTiesOnAFigureThatFollowsItsSettingByRule) {
    const auto folder = ScratchFolder("tune_rule");
    WriteFile(folder / "still.toml", kStill);
    const struct Case {
        const char* target;
        int value;
        bool tie;
        bool reached;
        const char* method;
        const char* says;
    } cases[] = {{"health_lost=140", 7, false, true, "bisection",
                  "At CactusHealthDamageModifier=7 the mean is 140 (120 at 6, 160 at 8).\n"},
                 {"health_lost=150", 7, true, true, "bisection",
                  "No value gives 150 exactly: it lies between 7 (140) and 8 (160).\n"
                  "p5 to p95 there: 140 to 140.\n"
                  "160 at 8 is as near; a tie goes to the value nearer the default, 1.\n"},
                 // Below what any modifier from 0 gives: 0, among the first values tried.
                 {"health_lost=-10", 0, false, false, "spread",
                  "No CactusHealthDamageModifier from 0 to 100 gives -10: the nearest is 0 at "
                  "CactusHealthDamageModifier=0 (20 at 1).\n"},
                 // A limit nothing keeps within: the value that comes nearest.
                 {"health_lost<=-10", 0, false, false, "spread",
                  "No CactusHealthDamageModifier from 0 to 100 keeps the mean at most -10: the nearest is 0 at "
                  "CactusHealthDamageModifier=0 (20 at 1).\n"}};
    for (const Case& c : cases) {
        const auto [t, text] =
            Tune(folder, {"still.toml", "--vary", "CactusHealthDamageModifier", "--target", c.target, "--runs", "2"});
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(t["value"], c.value) << c.target;
        EXPECT_EQ(t["tied_with"].is_null(), !c.tie) << c.target;
        EXPECT_EQ(t["at"]["statistic"].get<double>(), 20.0 * c.value) << c.target;
        EXPECT_EQ(t["reached"], c.reached) << c.target;
        EXPECT_EQ(t["method"], c.method) << c.target;
    }
}

TEST(TuneCommand, WritesTheSettingsFileThePictureAndJsonAlone) {
    const auto folder = ScratchFolder("tune_outputs");
    WriteFile(folder / "still.toml", kStill);
    const std::vector<std::string> ask = {"tune", "still.toml", "--vary", "CactusHealthDamageModifier", "--target",
                                          "health_lost=60", "--runs", "2"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = ask;
        args.insert(args.end(), more.begin(), more.end());
        return RunTool(args, folder);
    };
    const ToolRun wrote = with({"--write-commented", "tuned.ini", "--plot", "t.png"});
    ASSERT_EQ(wrote.exitCode, 0) << wrote.err;
    EXPECT_NE(wrote.out.find("CactusHealthDamageModifier=3\n"), std::string::npos) << wrote.out;
    EXPECT_EQ(ReadFile(folder / "t.png").substr(1, 3), "PNG");
    // The file holds the value found, as the plugin reads it.
    ASSERT_EQ(RunTool({"check-settings", "tuned.ini", "--json", "c.json"}, folder).exitCode, 0);
    EXPECT_EQ(ReadJson(folder / "c.json")["settings"]["values"]["CactusHealthDamageModifier"], 3);
    // Never replaced without --force.
    const std::string before = ReadFile(folder / "tuned.ini");
    WriteFile(folder / "tuned.ini", "[MISC]\nToggleBushInMission=1\n");
    const ToolRun refused = with({"--write-commented", "tuned.ini"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--write-commented tuned.ini: the file exists; add --force"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "tuned.ini"), "[MISC]\nToggleBushInMission=1\n");
    ASSERT_EQ(with({"--write-commented", "tuned.ini", "--force"}).exitCode, 0);
    EXPECT_EQ(ReadFile(folder / "tuned.ini"), before);
    // A scenario's overrides were part of what was run: the file holds them, and says so.
    WriteFile(folder / "cooled.toml", std::string(kStill) + "[overrides]\nTripCooldown = 7\n");
    const ToolRun cooled = RunTool({"tune", "cooled.toml", "--vary", "CactusHealthDamageModifier", "--target",
                                    "health_lost=60", "--runs", "2", "--write-commented", "cooled.ini"},
                                   folder);
    ASSERT_EQ(cooled.exitCode, 0) << cooled.err;
    EXPECT_NE(cooled.err.find("cooled.ini also holds the scenario's [overrides] TripCooldown=7"), std::string::npos)
        << cooled.err;
    ASSERT_EQ(RunTool({"check-settings", "cooled.ini", "--json", "c.json"}, folder).exitCode, 0);
    EXPECT_EQ(ReadJson(folder / "c.json")["settings"]["values"]["TripCooldown"], 7);
    EXPECT_EQ(ReadJson(folder / "c.json")["settings"]["values"]["CactusHealthDamageModifier"], 3);
    // JSON on standard output is all standard output carries.
    const ToolRun json = with({"--json", "-"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(nlohmann::json::parse(json.out)["value"], 3);
}

TEST(TuneCommand, RefusesWhatItCannotAskBeforeRunning) {
    const auto folder = ScratchFolder("tune_refused");
    WriteFile(folder / "still.toml", kStill);
    WriteFile(folder / "fixed.toml", std::string(kStill) + "[overrides]\nTripChance = 5\n");
    const struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"tune", "still.toml", "--vary", "TripChance"}, "tune needs --vary SETTING and --target FIGURE=VALUE"},
        {{"tune", "still.toml", "--vary", "TripChanse", "--target", "trips=1"}, "did you mean 'TripChance'?"},
        {{"tune", "still.toml", "--vary", "TripChance", "--target", "trip=1"}, "--target trip: no such figure"},
        {{"tune", "still.toml", "--goal", "trip-every=2", "--vary", "TripChance"}, "--goal asks its own question"},
        {{"tune", "still.toml", "--goal", "never-killed=200"}, "'200' does not fit"},
        {{"tune", "fixed.toml", "--vary", "TripChance", "--target", "trips=1"},
         "fixed.toml: the scenario sets TripChance in [overrides]"},
        {{"tune", "still.toml", "--vary", "TripChance", "--target", "trips=1", "--range", "0:2000"},
         "a range spans at most 1000"},
        {{"tune", "still.toml", "--vary", "TripChance", "--target", "trips=1", "--json", "still.toml"},
         "--json still.toml is the scenario"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, folder);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"fixed.toml", "still.toml"})) << c.says;
    }
}

}  // namespace
}  // namespace thornbrake::cli
