// Loading, attaching, detaching and reloading the plugin as the host's
// process does, and how the script's start seeds the pain choice.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "hazards/cholla.h"
#include "hazards/model_catalogue.h"
#include "host/plugin_entry.h"
#include "settings/settings.h"
#include "sim_test_support.h"

namespace thornbrake::sim {
namespace {

using testing::FixedOptions;
using testing::HostTest;
using testing::Lines;

using Lifecycle = HostTest;

// Attach returns 1, and the trace holds exactly the two registrations: the script first, then the
// keyboard handler.
TEST_F(Lifecycle, AttachRegistersScriptThenKeyboardHandler) {
    EXPECT_EQ(plugin.Notify(host, kProcessAttach), 1);
    EXPECT_EQ(Lines(host), (std::vector<std::string>{"scriptRegister()", "keyboardHandlerRegister()"}));
    EXPECT_EQ(host.Status(), ScriptStatus::Registered);
    EXPECT_TRUE(host.KeyboardHandlerRegistered());
}

TEST_F(Lifecycle, DetachUnregistersScriptThenKeyboardHandlerAndTheScriptNeverRunsAgain) {
    plugin.Load(host);
    host.RunPasses(2);
    const std::size_t mark = host.GetTrace().size();
    // Detach undoes both registrations in the same order as attach made them: script first, then
    // handler.
    EXPECT_EQ(plugin.Notify(host, kProcessDetach), 1);
    EXPECT_EQ(Lines(host, mark),
              (std::vector<std::string>{"scriptUnregister()", "keyboardHandlerUnregister()"}));
    EXPECT_EQ(host.Status(), ScriptStatus::Unregistered);
    EXPECT_FALSE(host.KeyboardHandlerRegistered());
    const std::int64_t passes = host.PassesCompleted();
    // Ten more frames add no record and no pass: an unregistered script is never resumed.
    host.RunFrames(10);
    EXPECT_EQ(host.GetTrace().size(), mark + 2);
    EXPECT_EQ(host.PassesCompleted(), passes);
}

// Each of these reasons returns 1 and leaves the trace and both registrations untouched.
TEST_F(Lifecycle, ThreadNotificationsAndUnknownReasonsDoNothingAndSucceed) {
    plugin.Load(host);
    const std::size_t mark = host.GetTrace().size();
    for (const std::uint32_t reason : {2u, 3u, 7u}) EXPECT_EQ(plugin.Notify(host, reason), 1) << reason;
    EXPECT_EQ(host.GetTrace().size(), mark);
    EXPECT_EQ(host.Status(), ScriptStatus::Registered);
    EXPECT_TRUE(host.KeyboardHandlerRegistered());
}

// Records 0 and 1 are the two registrations, and record 2 is the script's first call. 133 ms is
// four frames of 33.333 ms in whole milliseconds.
TEST_F(Lifecycle, ScriptStartsOnTheFirstFrameAfterAttach) {
    host.RunFrames(4);
    plugin.Load(host);
    host.StepFrame();
    const auto records = host.GetTrace().Records();
    ASSERT_GT(records.size(), 2u);
    EXPECT_EQ(records[2].tMs, 133) << "the first call of the script, at the fifth frame";
    EXPECT_EQ(host.TickCount64Reads(), 1) << "the seed is read once when the script starts";
}

// Map alone puts the key table, the cholla state and the settings back to their starting values,
// whatever an earlier load left there.
TEST_F(Lifecycle, LoadingAfreshResetsThePluginsProcessWideState) {
    gKeyStates[10].tickMs = 99;
    gChollaState = {true, 12};
    gSettings.TripChance = 99;
    plugin.Map(host);
    EXPECT_EQ(gKeyStates[10].tickMs, 0u);
    EXPECT_FALSE(gChollaState.Active);
    EXPECT_EQ(gChollaState.TickCount, 0);
    EXPECT_EQ(gSettings.TripChance, 15);
}

// Attaching with no prior Map still loads. With no settings file the defaults apply (TripChance
// 15), and 13 profile reads are made.
TEST_F(Lifecycle, AttachWithoutLoadLoadsWithNoSettingsFile) {
    gSettings.TripChance = 99;
    plugin.Notify(host, kProcessAttach);
    EXPECT_EQ(gSettings.TripChance, 15);
    EXPECT_EQ(host.ProfileReads().size(), 13u);
}

// Mapping again while the plugin is loaded and attached is refused.
TEST_F(Lifecycle, LoadWhileAttachedIsRefused) {
    plugin.Load(host);
    EXPECT_THROW(plugin.Map(host), HostError);
}

// After a full unload and a fresh Map and attach, the first pass repeats the start: the two
// registrations, then ten rolls at indices 2 to 11.
TEST_F(Lifecycle, ReloadStartsTheScriptAfreshWithNewRolls) {
    plugin.Load(host);
    host.RunPasses(3);
    plugin.Unload(host);
    plugin.Map(host);
    const std::size_t mark = host.GetTrace().size();
    plugin.Notify(host, kProcessAttach);
    host.RunPasses(1);
    const auto passes = SplitPasses(Lines(host, mark));
    ASSERT_FALSE(passes.empty());
    const std::vector<std::string>& first = passes[0];
    ASSERT_GT(first.size(), 12u);
    EXPECT_EQ(first[0], "scriptRegister()");
    EXPECT_EQ(first[1], "keyboardHandlerRegister()");
    for (std::size_t i = 2; i < 12; ++i) EXPECT_TRUE(first[i].starts_with("RandomIntInRange(")) << first[i];
    EXPECT_EQ(host.TickCount64Reads(), 2) << "each start of the script seeds again";
}

// A second ScriptHost built while the first still lives throws.
TEST(HostInstances, OnlyOneHostAtATime) {
    ScriptHost first(FixedOptions());
    EXPECT_THROW(ScriptHost second(FixedOptions()), HostError);
}

// Pain ids the standard generator gives after srand(seed).
std::vector<std::int32_t> ExpectedPainIds(unsigned seed, std::size_t count) {
    // One std::rand draw per pass, taken modulo 3, indexes {4, 5, 11}. The expectation matches
    // only if the plugin draws from the same std::rand sequence after the same seed.
    constexpr std::array<std::int32_t, 3> kPainIds = {4, 5, 11};
    std::srand(seed);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back(kPainIds[static_cast<unsigned>(std::rand()) % 3]);
    return ids;
}

TEST(ScriptSeed, PainChoiceIsSeededWithTheLow32BitsOfTheTickCount) {
    constexpr std::size_t kPasses = 12;
    const std::vector<std::int32_t> expected = ExpectedPainIds(5, kPasses);

    HostOptions options = FixedOptions();
    // The low 32 bits of 2^32 + 5 are 5, which matches ExpectedPainIds(5, kPasses) above.
    options.bootTickMs = (std::uint64_t{1} << 32) + 5;
    ScriptHost host(options);
    LinkedPlugin plugin;
    // Standing in a cactus during a mission: every pass cries once with its
    // pain id and does nothing else.
    WorldState& w = host.State();
    // On a mission, moving at 1 m/s and standing on a cactus's spot: every pass meets the plant.
    w.missionA = true;
    w.character.speed = 1.0f;
    w.AddPlant({kCactusModels[0], w.character.position, false});
    plugin.Load(host);
    host.RunPasses(kPasses);

    std::vector<std::int32_t> cried;
    for (const CallRecord& r : host.GetTrace().Records()) {
        // args[1] of each PlayPain call is taken as the pain id.
        if (r.kind == CallKind::Operation && r.op->code == OpCode::PlayPain) {
            cried.push_back(static_cast<std::int32_t>(r.args[1]));
        }
    }
    // Twelve cries, one per pass, in the order std::rand gives after srand(5).
    EXPECT_EQ(cried, expected);
}

}  // namespace
}  // namespace thornbrake::sim
