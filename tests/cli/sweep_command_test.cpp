// thornbrake-sim sweep, end to end: a figure that follows a setting by rule,
// the very same seeds at every value (each point is what stats gives with that
// value in the file), and the mistakes it refuses.
#include <gtest/gtest.h>

#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

// Standing in a cactus for 11 s: 20 hits in the still band, each costing the
// health modifier itself (see run_command_test.cpp), whatever the seed.
constexpr char kStill[] = "duration = 11\nframe_time = 0.05\n[[plant]]\nmodel = \"cactus-1\"\nat = [0.3, 0]\n";

// Runs the sweep subcommand of the built tool end to end through RunTool, then checks the JSON,
// the CSV, standard output and stderr it leaves. The first test uses a still cactus scenario where
// every hit costs exactly the modifier, so each statistic is known in advance and must match that
// rule exactly. The second checks each point of a two-setting grid against a separate stats run
// with the same seeds and run count. The third feeds malformed or forbidden arguments and requires
// exit code 2, the expected message, and an untouched folder.
TEST(SweepCommand, AFigureFollowsItsSettingByRule) {
    const auto folder = ScratchFolder("sweep_rule");
    WriteFile(folder / "still.toml", kStill);
    // The range 0:5:2 yields 0, 2 and 4; with --runs 3 and no --seed, the seeds used are 1 to 3,
    // as the last check confirms.
    const ToolRun run = RunTool({"sweep", "still.toml", "--setting", "CactusHealthDamageModifier=0:5:2", "--figure",
                                 "health_lost", "--runs", "3", "--json", "s.json", "--csv", "s.csv"},
                                folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "wrote s.json\nwrote s.csv\n");
    const nlohmann::json j = ReadJson(folder / "s.json");
    // One point per swept value: 0, 2 and 4 make three.
    ASSERT_EQ(j["points"].size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        // Point p carries modifier 2p, so p = 2 gives 4.
        const int modifier = static_cast<int>(2 * p);
        EXPECT_EQ(j["points"][p]["values"]["CactusHealthDamageModifier"], modifier);
        for (const char* key : {"mean", "p5", "median", "p95"}) {
            // Twenty hits each costing the modifier leave no spread across seeds, so mean, p5,
            // median and p95 coincide: at modifier 4 all four are 80.
            EXPECT_EQ(j["points"][p]["figures"]["health_lost"][key], 20.0 * modifier) << key;
        }
    }
    // One CSV row per value and figure, with the swept setting as the first column; whole numbers
    // are written without a decimal point.
    EXPECT_EQ(ReadFile(folder / "s.csv"),
              "CactusHealthDamageModifier,figure,mean,p5,median,p95\n0,health_lost,0,0,0,0\n"
              "2,health_lost,40,40,40,40\n4,health_lost,80,80,80,80\n");
    // The text output names the figure in words, with a space where the JSON key has an
    // underscore.
    EXPECT_NE(run.out.find("health lost"), std::string::npos) << run.out;
    // The values swept, as they were run: 0:5:2 stops at 4.
    EXPECT_NE(run.out.find("at each of 3 values\nCactusHealthDamageModifier: 0, 2, 4\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(j["seeds"], (nlohmann::json{{"first", 1}, {"last", 3}}));
}

// Each point of a sweep is stats over the same seeds with the value written
// in the settings file; a grid of two settings likewise.
TEST(SweepCommand, EveryValueSeesTheSameSeeds) {
    const auto folder = ScratchFolder("sweep_seeds");
    const std::string scenario = Bundled("default.toml").string();
    // Two --setting flags make a grid, TripChance 30 and 60 crossed with TripCooldown 0 and 4,
    // which gives four combinations.
    const ToolRun sweep = RunTool({"sweep", scenario, "--setting", "TripChance=30:60:30", "--setting",
                                   "TripCooldown=0:4:4", "--figure", "trips", "--figure", "trip_evaluations",
                                   "--runs", "6", "--seed", "5", "--json", "s.json"},
                                  folder);
    ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
    EXPECT_NE(sweep.out.find("at each of 4 combinations\nTripChance: 30, 60\nTripCooldown: 0, 4\n"),
              std::string::npos)
        << sweep.out;
    const nlohmann::json points = ReadJson(folder / "s.json")["points"];
    ASSERT_EQ(points.size(), 4u);
    for (const auto& point : points) {
        const int chance = point["values"]["TripChance"].get<int>();
        const int cooldown = point["values"]["TripCooldown"].get<int>();
        // The point's two values go into a settings file under [BUSH_EFFECT], so stats runs the
        // same combination without sweep.
        WriteFile(folder / "v.ini", "[BUSH_EFFECT]\nTripChance=" + std::to_string(chance) +
                                        "\nTripCooldown=" + std::to_string(cooldown) + "\n");
        // Same scenario, the same --runs 6 and the same --seed 5 as the sweep, so both tools see
        // identical seeds.
        const ToolRun stats =
            RunTool({"stats", scenario, "--settings", "v.ini", "--runs", "6", "--seed", "5", "--json", "t.json"}, folder);
        ASSERT_EQ(stats.exitCode, 0) << stats.err;
        const nlohmann::json figures = ReadJson(folder / "t.json")["figures"];
        for (const char* figure : {"trips", "trip_evaluations"}) {
            for (const char* key : {"mean", "p5", "median", "p95"}) {
                // Exact equality on doubles: a sweep point must reproduce the stats numbers bit
                // for bit, not merely come close.
                EXPECT_EQ(point["figures"][figure][key], figures[figure][key])
                    << chance << "/" << cooldown << " " << figure << " " << key;
            }
        }
    }
}

TEST(SweepCommand, RefusesWhatItCannotSweep) {
    const auto folder = ScratchFolder("sweep_refused");
    WriteFile(folder / "still.toml", kStill);
    // fixed.toml pins TripChance in [overrides], which sweep must refuse to vary.
    WriteFile(folder / "fixed.toml", std::string(kStill) + "[overrides]\nTripChance = 5\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each case carries one mistake: a misspelt key, a missing step, a zero step, a reversed
    // range, a non-number, too many values, an unknown figure, a setting fixed by the scenario,
    // and one setting named twice in different case.
    const Case cases[] = {
        {{"sweep", "still.toml", "--setting", "TripChanse=0:10:5"}, "'TripChanse' is not one of the thirteen settings"},
        {{"sweep", "still.toml", "--setting", "TripChance=0:10"}, "write KEY=FROM:TO:STEP"},
        {{"sweep", "still.toml", "--setting", "TripChance=0:10:0"}, "the step must be 1 or more"},
        {{"sweep", "still.toml", "--setting", "TripChance=10:0:1"}, "FROM must not be above TO"},
        {{"sweep", "still.toml", "--setting", "TripChance=0:x:1"}, "'x' is not a whole number"},
        {{"sweep", "still.toml", "--setting", "TripChance=0:99999:1"}, "more than 1000 values"},
        {{"sweep", "still.toml", "--setting", "TripChance=0:10:5", "--figure", "trip"}, "--figure trip: no such figure"},
        {{"sweep", "fixed.toml", "--setting", "TripChance=0:10:5"}, "the scenario sets TripChance in [overrides]"},
        {{"sweep", "still.toml", "--setting", "TripChance=0:10:5", "--setting", "tripchance=0:1:1"},
         "the two --setting name one setting"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, folder);
        // Exit code 2 marks a refused command line.
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Refusal comes before any output is written: the folder still holds only the two
        // scenarios.
        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"fixed.toml", "still.toml"}));
    }
}

}  // namespace
}  // namespace thornbrake::cli
