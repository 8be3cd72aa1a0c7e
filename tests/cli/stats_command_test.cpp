// thornbrake-sim stats, end to end.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/statistics.h"
#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;
using app::Spread;
using app::SpreadOf;

// How the table shows an extreme that varies: "22 (seed 5)".
std::string ExtremeText(double value, int seed) {
    return std::to_string(static_cast<long long>(value)) + " (seed " + std::to_string(seed) + ")";
}

// The statistics gather exactly the summaries of single runs of the same
// seeds, however many workers share them out.
TEST(StatsCommand, GathersTheSingleRunsWhateverTheWorkers) {
    const auto folder = ScratchFolder("stats");
    const std::string scenario = Bundled("bush-thicket.toml").string();
    const ToolRun one = RunTool({"stats", scenario, "--runs", "4", "--jobs", "1", "--seed", "11", "--json", "one.json"}, folder);
    const ToolRun two = RunTool({"stats", scenario, "--runs", "4", "--jobs", "3", "--seed", "11", "--json", "two.json",
                                 "--plot", "h.png"},
                                folder);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(two.exitCode, 0) << two.err;
    const nlohmann::json a = ReadJson(folder / "one.json");
    const nlohmann::json b = ReadJson(folder / "two.json");
    EXPECT_EQ(a["figures"], b["figures"]);
    EXPECT_EQ(a["seeds"], (nlohmann::json{{"first", 11}, {"last", 14}}));

    std::vector<double> trips;
    for (const char* seed : {"11", "12", "13", "14"}) {
        ASSERT_EQ(RunTool({"run", scenario, "--seed", seed, "--json", "r.json"}, folder).exitCode, 0);
        trips.push_back(ReadJson(folder / "r.json")["summary"]["trips"].get<double>());
    }
    const Spread expected = SpreadOf(trips);
    const nlohmann::json& got = a["figures"]["trips"];
    EXPECT_DOUBLE_EQ(got["mean"].get<double>(), expected.mean);
    EXPECT_DOUBLE_EQ(got["median"].get<double>(), expected.median);
    EXPECT_DOUBLE_EQ(got["min"].get<double>(), expected.min);
    EXPECT_DOUBLE_EQ(got["max"].get<double>(), expected.max);
    // The seeds named for the extremes gave them.
    EXPECT_EQ(trips[got["min_seed"].get<std::size_t>() - 11], expected.min);
    EXPECT_EQ(trips[got["max_seed"].get<std::size_t>() - 11], expected.max);
    EXPECT_EQ(ReadFile(folder / "h.png").substr(1, 3), "PNG");
    // Not a terminal: no bar redrawn in place in the captured stderr.
    EXPECT_EQ(two.err.find('\r'), std::string::npos) << two.err;
}

// Standing in a cactus does not depend on any roll (the still band uses the
// modifiers themselves), so every seed loses the same 20 health (see
// run_command_test.cpp for the count).
TEST(StatsCommand, ASeedIndependentFigureDoesNotSpread) {
    const auto folder = ScratchFolder("stats_still");
    WriteFile(folder / "still.toml",
              "duration = 11\nframe_time = 0.05\n[[plant]]\nmodel = \"cactus-1\"\nat = [0.3, 0]\n");
    const ToolRun run = RunTool({"stats", "still.toml", "--runs", "5", "--json", "s.json"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json health = ReadJson(folder / "s.json")["figures"]["health_lost"];
    for (const char* key : {"mean", "p5", "median", "p95", "min", "max"}) EXPECT_EQ(health[key], 20.0) << key;
}

// Every seed's figures, in the JSON and as CSV, are the single runs' own;
// min and max name a seed that gave them.
TEST(StatsCommand, PerSeedFiguresAndTheSeedsOfTheExtremes) {
    const auto folder = ScratchFolder("stats_per_seed");
    const std::string scenario = Bundled("bush-thicket.toml").string();
    const ToolRun run =
        RunTool({"stats", scenario, "--runs", "5", "--seed", "3", "--json", "s.json", "--csv", "s.csv"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "wrote s.json\nwrote s.csv\n");
    const nlohmann::json stats = ReadJson(folder / "s.json");
    ASSERT_EQ(stats["per_seed"].size(), 5u);
    std::istringstream csv(ReadFile(folder / "s.csv"));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind("seed,cactus_hits,", 0), 0u) << header;
    for (int r = 0; r < 5; ++r) {
        const int seed = 3 + r;
        ASSERT_EQ(RunTool({"run", scenario, "--seed", std::to_string(seed), "--json", "r.json"}, folder).exitCode, 0);
        const nlohmann::json single = ReadJson(folder / "r.json")["summary"];
        const nlohmann::json& row = stats["per_seed"][static_cast<std::size_t>(r)];
        EXPECT_EQ(row["seed"], seed);
        std::string line;
        std::getline(csv, line);
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(seed));
        for (const auto& [key, value] : single.items()) {
            EXPECT_DOUBLE_EQ(row[key].get<double>(), value.get<double>()) << seed << " " << key;
        }
    }
    const nlohmann::json& trips = stats["figures"]["trip_evaluations"];
    const auto seedGave = [&](const nlohmann::json& seed) {
        return stats["per_seed"][seed.get<std::size_t>() - 3]["trip_evaluations"];
    };
    EXPECT_EQ(seedGave(trips["min_seed"]), trips["min"]);
    EXPECT_EQ(seedGave(trips["max_seed"]), trips["max"]);
    if (trips["min"] != trips["max"]) {
        const std::string shown = ExtremeText(trips["max"].get<double>(), trips["max_seed"].get<int>());
        EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("died in 0 of 5 runs (0%)"), std::string::npos) << run.out;
}

TEST(StatsCommand, DeathIsAShareOfTheRuns) {
    const auto folder = ScratchFolder("stats_death");
    const ToolRun run = RunTool({"stats", Bundled("lethal.toml").string(), "--runs", "3"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("died in 3 of 3 runs (100%)"), std::string::npos) << run.out;
}

// Standing in a cactus (see ASeedIndependentFigureDoesNotSpread): B's health
// modifier of 3 costs 3 per hit instead of 1 on every seed, and nothing
// else changes.
TEST(StatsCommand, TwoSettingsFilesOverTheSameSeeds) {
    const auto folder = ScratchFolder("stats_vs");
    WriteFile(folder / "still.toml",
              "duration = 11\nframe_time = 0.05\n[[plant]]\nmodel = \"cactus-1\"\nat = [0.3, 0]\n");
    WriteFile(folder / "b.ini", "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=3\n");
    const ToolRun run =
        RunTool({"stats", "still.toml", "--runs", "4", "--vs", "b.ini", "--json", "ab.json", "--csv", "ab.csv"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json ab = ReadJson(folder / "ab.json");
    EXPECT_EQ(ab["a"]["figures"]["health_lost"]["mean"], 20.0);
    EXPECT_EQ(ab["b"]["figures"]["health_lost"]["mean"], 60.0);
    EXPECT_EQ(ab["b"]["settings"]["values"]["CactusHealthDamageModifier"], 3);
    EXPECT_EQ(ab["comparison"]["health_lost"]["difference_b_minus_a"], 40.0);
    EXPECT_EQ(ab["comparison"]["health_lost"]["b_higher_share"], 1.0);
    EXPECT_EQ(ab["comparison"]["health_lost"]["b_lower_share"], 0.0);
    EXPECT_EQ(ab["comparison"]["cactus_hits"]["difference_b_minus_a"], 0.0);
    EXPECT_EQ(ab["comparison"]["cactus_hits"]["b_higher_share"], 0.0);
    ASSERT_EQ(ab["per_seed"].size(), 4u);
    EXPECT_EQ(ab["per_seed"][2]["seed"], 3);
    EXPECT_EQ(ab["per_seed"][2]["b"]["health_lost"], 60.0);
    const std::size_t row = run.out.find("health lost");
    ASSERT_NE(row, std::string::npos) << run.out;
    const std::string line = run.out.substr(row, run.out.find('\n', row) - row);
    EXPECT_NE(line.find("20.0"), std::string::npos) << line;
    EXPECT_NE(line.find("60.0"), std::string::npos) << line;
    EXPECT_NE(line.find("+40.0"), std::string::npos) << line;
    EXPECT_NE(line.find("100%"), std::string::npos) << line;
    const std::string csv = ReadFile(folder / "ab.csv");
    EXPECT_EQ(csv.rfind("seed,settings,cactus_hits,", 0), 0u);
    EXPECT_NE(csv.find("\n1,A,"), std::string::npos);
    EXPECT_NE(csv.find("\n1,B,"), std::string::npos);
}

// Figure names as people type them after a comma: with a space.
TEST(StatsCommand, FigureNamesMayFollowTheirCommaWithASpace) {
    const auto folder = ScratchFolder("stats_figures");
    WriteFile(folder / "walk.toml", "duration = 2\n[[route]]\nto = [10, 0]\nspeed = 3\n");
    const ToolRun run =
        RunTool({"stats", "walk.toml", "--runs", "2", "--figures", "trips, health_lost", "--plot", "h.svg"}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "wrote h.svg\n");
}

}  // namespace
}  // namespace thornbrake::cli

namespace thornbrake::cli {
namespace {

// A harder cactus shifts the waits a little, and with them where stamina
// and dead-eye stand when each drain lands: the sums then differ in their
// last single-precision bits on nearly every seed. That is no difference a
// reader can see, and B must not come out "higher on 100% of the seeds".
TEST(StatsCommand, SeedsCompareAsTheFiguresAreShown) {
    const auto folder = ScratchFolder("stats_vs_shown");
    WriteFile(folder / "b.ini", "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=2\n[BUSH_EFFECT]\nTripChance=40\n");
    const ToolRun run = RunTool({"stats", Bundled("default.toml").string(), "--runs", "20", "--vs", "b.ini",
                                 "--json", "ab.json"},
                                folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json ab = ReadJson(folder / "ab.json");
    const nlohmann::json& comparison = ab["comparison"]["dead_eye_drained"];
    // The seeds' own values do differ, in the last bits.
    int differing = 0;
    const nlohmann::json& seeds = ab["per_seed"];
    for (const nlohmann::json& seed : seeds) differing += seed["a"]["dead_eye_drained"] != seed["b"]["dead_eye_drained"];
    ASSERT_GT(differing, 10) << "the case no longer shows float noise";
    EXPECT_LE(comparison["b_higher_share"].get<double>() + comparison["b_lower_share"].get<double>(), 0.1);
}

}  // namespace
}  // namespace thornbrake::cli
