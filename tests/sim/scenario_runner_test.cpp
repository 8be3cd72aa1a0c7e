// The scenario runner: how long a run lasts, what the frame observer sees,
// what reaches the trace sink, and a scenario replayed lap after lap. A test
// script stands in for the plugin where the plugin's calls do not matter.
#include <gtest/gtest.h>

#include <vector>

#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"
#include "sim_test_support.h"

namespace thornbrake::scenario {
namespace {

using sim::testing::StartTestScript;

// Registers a script that ends a pass every frame, or nothing at all.
class TestScriptLoader final : public sim::PluginLoader {
public:
    explicit TestScriptLoader(bool registers = true) : registers_(registers) {}
    void Load(sim::ScriptHost& host) override {
        if (!registers_) return;
        StartTestScript(host, [] {
            for (;;) ::scriptWait(0);
        });
    }
    void Unload(sim::ScriptHost& host) override { ::scriptUnregister(host.Module()); }

private:
    bool registers_;
};

class KindsSink final : public sim::TraceSink {
public:
    void Write(const sim::CallRecord& record) override { kinds.push_back(record.kind); }
    std::vector<sim::CallKind> kinds;
};

Scenario Plain(double duration, std::int64_t frameUs) {
    Scenario scenario;
    scenario.duration = duration;
    scenario.frameTimeUs = frameUs;
    return scenario;
}

struct DurationCase {
    double duration;       // seconds
    std::int64_t frameUs;
    std::int64_t endUs;    // the clock when the run stops
};

class RunLength : public testing::TestWithParam<DurationCase> {};

// To the nearest microsecond, then up to whole milliseconds, then up to a
// whole frame.
TEST_P(RunLength, IsTheDurationRoundedUpToTheMillisecondAndTheFrame) {
    const DurationCase& c = GetParam();
    const Scenario scenario = Plain(c.duration, c.frameUs);
    ScenarioRunner runner(scenario, {});
    TestScriptLoader plugin;
    runner.Load(plugin);
    runner.Run();
    EXPECT_EQ(runner.Host().NowUs(), c.endUs);
}

INSTANTIATE_TEST_SUITE_P(Durations, RunLength,
                         testing::Values(DurationCase{1.0, 33'333, 1'033'323},  // 31 frames
                                         DurationCase{0.0004, 100, 1'000},      // 400 us: a whole ms
                                         DurationCase{0.0010004, 100, 1'000},   // 1000.4 us: to the us first
                                         DurationCase{0.0010006, 100, 2'000},   // 1000.6 us: 1001 us
                                         DurationCase{0.0000004, 100, 0}));     // 0.4 us: nothing

TEST(ScenarioRunner, RunsByPassesWhenAsked) {
    const Scenario scenario = Plain(60.0, 10'000);
    ScenarioRunner runner(scenario, {});
    TestScriptLoader plugin;
    runner.Load(plugin);
    runner.Run(7);
    EXPECT_EQ(runner.Host().PassesCompleted(), 7);
    runner.Run(3);
    EXPECT_EQ(runner.Host().PassesCompleted(), 10);
}

TEST(ScenarioRunner, ObserverSeesEachFrameAfterTheDirectorMovedTheWorld) {
    Scenario scenario = Plain(0.1, 10'000);
    scenario.missions.push_back({{0.03, 0.05}, true, false});
    std::vector<std::int64_t> frames;
    std::vector<std::int64_t> inMission;
    ScenarioRunner runner(scenario, {});
    runner.SetFrameObserver([&](const sim::WorldState& world, std::int64_t nowUs) {
        frames.push_back(nowUs);
        if (world.missionA) inMission.push_back(nowUs);
    });
    TestScriptLoader plugin;
    runner.Load(plugin);
    runner.Run();
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 90'000);
    EXPECT_EQ(inMission, (std::vector<std::int64_t>{30'000, 40'000}));
    EXPECT_EQ(runner.Director().events().size(), 2u) << "mission started and ended";
}

TEST(ScenarioRunner, TracesTheLinkedPluginFromRegistrationToUnregistration) {
    const Scenario scenario = Plain(0.5, 33'333);
    KindsSink sink;
    ScenarioRunner runner(scenario, {.seed = 3});
    runner.SetTrace(&sink);
    sim::LinkedPlugin plugin(std::nullopt);
    runner.Load(plugin);
    runner.Run(2);
    runner.Unload();
    ASSERT_GE(sink.kinds.size(), 4u);
    EXPECT_EQ(sink.kinds.front(), sim::CallKind::ScriptRegister);
    EXPECT_EQ(sink.kinds.back(), sim::CallKind::KeyboardHandlerUnregister);
    EXPECT_TRUE(runner.Host().GetTrace().Records().empty()) << "the sink alone takes the calls";
    EXPECT_EQ(runner.Host().Status(), sim::ScriptStatus::Unregistered);
}

TEST(ScenarioRunner, RefusesAPluginThatRegistersNoScript) {
    const Scenario scenario = Plain(1.0, 10'000);
    ScenarioRunner runner(scenario, {});
    TestScriptLoader silent(false);
    EXPECT_THROW(runner.Load(silent), sim::HostError);
}

TEST(ScenarioRunner, ReplaySetsTheWorldUpAfreshEachLap) {
    // The mission runs in the first 20 ms of each 100 ms lap.
    Scenario scenario = Plain(0.1, 10'000);
    scenario.missions.push_back({{0.0, 0.02}, true, false});
    std::vector<std::int64_t> inMission;
    ScenarioRunner runner(scenario, {.replay = true});
    runner.SetFrameObserver([&](const sim::WorldState& world, std::int64_t nowUs) {
        if (world.missionA) inMission.push_back(nowUs);
    });
    TestScriptLoader plugin;
    runner.Load(plugin);
    runner.Run(25);  // one pass a frame: 250 ms
    EXPECT_EQ(runner.Laps(), 2);
    EXPECT_EQ(inMission, (std::vector<std::int64_t>{0, 10'000, 100'000, 110'000, 200'000, 210'000}));
}

}  // namespace
}  // namespace thornbrake::scenario
