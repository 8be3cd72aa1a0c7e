// The collector fed a hand-written call trace, with no plugin behind it: what
// it reports must follow from the calls and the world's vitals alone, as it
// must when the calls come from the real library behind a host.
#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>

#include "hazards/cholla.h"
#include "hazards/model_catalogue.h"
#include "sim/world_state.h"
#include "report/event_collector.h"
#include "settings/settings.h"
#include "settings/settings_table.h"

namespace thornbrake::report {
namespace {

using sim::CallKind;
using sim::CallRecord;
using sim::OpCode;

constexpr std::int32_t kCharacter = 1001;

std::uint64_t FloatSlot(float value) { return std::bit_cast<std::uint32_t>(value); }
std::uint64_t IntSlot(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Writes calls into the collector with a running clock; `effect` runs on the
// world just before a call is handed over, as the world applies the call.
class TraceFeed {
public:
    TraceFeed(EventCollector& collector, sim::WorldState& world) : collector_(collector), world_(world) {}

    void Op(OpCode code, std::initializer_list<std::uint64_t> args, std::uint64_t result = 0) {
        CallRecord record;
        record.tMs = nowMs_;
        record.kind = CallKind::Operation;
        record.op = &sim::Operation(code);
        std::size_t i = 0;
        for (const std::uint64_t arg : args) record.args[i++] = arg;
        record.argCount = static_cast<std::uint8_t>(i);
        record.result[0] = result;
        collector_.Write(record);
    }
    void Wait(std::uint32_t ms) {
        CallRecord record;
        record.tMs = nowMs_;
        record.kind = CallKind::Wait;
        record.args[0] = ms;
        collector_.Write(record);
        nowMs_ += ms;
    }
    // The frames a wait lets pass: the world moves on its own.
    void WorldRegains(float stamina) {
        world_.character.vitals.stamina += stamina;
        collector_.Resync();
    }
    void Drain(OpCode code, float amount) {
        world_.character.vitals.stamina = std::max(0.0f, world_.character.vitals.stamina + amount);
        Op(code, {IntSlot(kCharacter), FloatSlot(amount)});
    }
    void Damage(std::int32_t amount) {
        world_.character.vitals.health -= amount;
        Op(OpCode::ApplyDamageToCharacter, {IntSlot(kCharacter), IntSlot(amount)});
    }
    void Snapshot() {
        Op(OpCode::GetPlayerCharacter, {}, IntSlot(kCharacter));
        CallRecord at;
        at.tMs = nowMs_;
        at.op = &sim::Operation(OpCode::GetEntityPosition);
        at.args[0] = IntSlot(kCharacter);
        at.result = {FloatSlot(1.0f), FloatSlot(0.25f), FloatSlot(0.0f)};
        collector_.Write(at);
        Op(OpCode::GetEntityHealth, {IntSlot(kCharacter)}, IntSlot(world_.character.vitals.health));
    }
    void Probe(bool near) {
        Op(OpCode::IsModelNear,
           {FloatSlot(1.0f), FloatSlot(0.0f), FloatSlot(0.0f), FloatSlot(0.63f), kChollaModel, 0}, near ? 1 : 0);
    }
    // One lingering tick as the plugin makes it: asked whether the player is
    // dead, a cry, the cores, 8 damage, a drain, half a second.
    void Tick() {
        Op(OpCode::IsPlayerDead, {0}, 0);
        Op(OpCode::PlayPain, {IntSlot(kCharacter)});
        for (std::int32_t core = 0; core < 3; ++core) Op(OpCode::SetCoreValue, {IntSlot(kCharacter), IntSlot(core), 0});
        Damage(8);
        Drain(OpCode::ChangeCharacterStamina, -300.0f);
        Wait(500);
    }

private:
    EventCollector& collector_;
    sim::WorldState& world_;
    std::int64_t nowMs_ = 1000;
};

struct CollectorTest : ::testing::Test {
    CollectorTest() {
        world.character.handle = kCharacter;
        world.character.vitals = {300, 100.0f, 100.0f};
        world.AddPlant({kChollaModel, {1.2f, 0.1f, 0.0f}, false});
    }
    sim::WorldState world;
    Settings settings = SettingsFromReads([](auto index) { return kSettingTable[index].fallback; });
};

// A contact that arms the lingering effect, then three ticks over three
// passes. The plugin's own counter is set to nonsense first: the collector
// counts the ticks from the calls, so it must not matter.
TEST_F(CollectorTest, CountsLingeringTicksFromTheCalls) {
    gChollaState = {true, 12};
    EventCollector collector(world, settings);
    TraceFeed feed(collector, world);

    feed.Snapshot();
    feed.Probe(true);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Damage(30);
    feed.Drain(OpCode::ChangeCharacterStamina, -300.0f);
    feed.Op(OpCode::ChangeDeadEye, {0, FloatSlot(-300.0f)});
    feed.Wait(1000);
    feed.WorldRegains(20.0f);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Tick();
    feed.Wait(0);
    for (int pass = 0; pass < 2; ++pass) {
        feed.Snapshot();
        feed.Probe(false);
        feed.Tick();
        feed.Wait(0);
    }
    collector.Finish();

    const std::vector<Reaction>& reactions = collector.reactions();
    ASSERT_EQ(reactions.size(), 4u);
    EXPECT_EQ(reactions[0].kind, ReactionKind::ChollaHit);
    EXPECT_TRUE(reactions[0].armed);
    EXPECT_TRUE(reactions[0].hasPlant);
    EXPECT_FLOAT_EQ(reactions[0].plantX, 1.2f);
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_EQ(reactions[tick].kind, ReactionKind::ChollaTick) << tick;
        EXPECT_EQ(reactions[tick].tickCount, tick);
        EXPECT_EQ(reactions[tick].tickLimit, 30);
    }
    EXPECT_EQ(collector.passes(), 3);
    gChollaState = {};
}

// The contact's vitals: right before its first damage and right after its
// last drain. What the world regains during the contact's wait belongs to
// neither, though the contact's last call (a cry) comes after the wait; the
// drains as applied are the clamped amounts.
TEST_F(CollectorTest, AReactionsVitalsAreTakenAroundTheCallsThatChangeThem) {
    EventCollector collector(world, settings);
    TraceFeed feed(collector, world);
    feed.Snapshot();
    feed.Probe(true);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Damage(30);
    feed.Drain(OpCode::ChangeCharacterStamina, -300.0f);
    feed.Wait(1000);
    feed.WorldRegains(20.0f);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Wait(0);
    collector.Finish();

    ASSERT_EQ(collector.reactions().size(), 1u);
    const Reaction& hit = collector.reactions()[0];
    EXPECT_EQ(hit.cries, 2);
    EXPECT_EQ(hit.before, (sim::Vitals{300, 100.0f, 100.0f}));
    EXPECT_EQ(hit.after, (sim::Vitals{270, 0.0f, 100.0f}));
    EXPECT_EQ(hit.applied.health, -30);
    EXPECT_DOUBLE_EQ(hit.applied.stamina, -100.0);
    EXPECT_EQ(hit.damageAsked, 30);
    EXPECT_EQ(hit.heldMs, 1000);
    // Where the snapshot saw the character, for the map.
    EXPECT_EQ(hit.x, 1.0f);
    EXPECT_EQ(hit.y, 0.25f);
}

// A weak character (136 or less, not lethal) is spared: a weak hit that arms
// nothing, so the ticks of an earlier contact go on counting.
TEST_F(CollectorTest, AWeakContactDoesNotRestartTheCount) {
    EventCollector collector(world, settings);
    TraceFeed feed(collector, world);
    feed.Snapshot();
    feed.Probe(true);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Damage(30);
    feed.Wait(1000);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Tick();
    feed.Wait(0);
    world.character.vitals.health = 136;
    feed.Snapshot();
    feed.Probe(true);
    feed.Op(OpCode::PlayPain, {IntSlot(kCharacter)});
    feed.Damage(0);
    feed.Wait(1000);
    feed.Tick();
    feed.Wait(0);
    collector.Finish();

    const std::vector<Reaction>& r = collector.reactions();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2].kind, ReactionKind::ChollaWeakHit);
    EXPECT_FALSE(r[2].armed);
    EXPECT_EQ(r[3].tickCount, 2);
}

}  // namespace
}  // namespace thornbrake::report
