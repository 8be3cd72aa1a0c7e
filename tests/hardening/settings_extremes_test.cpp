// Every value the plugin computes from a setting is defined for every 32-bit
// input: whole passes run in the simulated world with one setting at a time at
// INT32_MIN, INT32_MAX, 0 and -1 (the sanitizer build halts on any undefined
// arithmetic), and the amounts the plugin hands to the game are the saturated
// or converted ones worked out here independently.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "hazards/model_catalogue.h"
#include "sim/linked_plugin.h"
#include "sim/script_host.h"

namespace thornbrake::hardening {
namespace {

using sim::CallKind;
using sim::CallRecord;
using sim::OpCode;
using sim::ScriptHost;
using sim::WorldState;

// kExtremes holds the four values each probe runs at: the 32-bit limits push any product past 32
// bits, while 0 and -1 cover off and negative.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kExtremes[] = {kMin, kMax, 0, -1};

// The ten damage rolls, forced in the order the plugin asks for them.
constexpr std::int32_t kHealthA = 150, kHealthB = 100, kStaminaA = 80, kStaminaB = 45,
                       kDeadEyeA = 60, kDeadEyeB = 35, kHorseHealthA = 70, kHorseHealthB = 45,
                       kHorseStaminaA = 100, kHorseStaminaB = 55;
// Every bush pass after the first draws this roll; a trip is expected only when the threshold
// exceeds it.
constexpr std::int32_t kTripRoll = 50;

constexpr std::int32_t kCharacter = 1001;
constexpr std::int32_t kHorse = 2002;
constexpr std::int32_t kPlayer = 0;

// --- The arithmetic, worked out apart from the plugin's code -----------------

std::int32_t Clamp32(std::int64_t value) {
    // The product is formed in 64 bits, then held to the 32-bit range: 150 × INT32_MAX is about
    // 3.2e11 and becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kMin, kMax));
}
// roll x modifier, held at the 32-bit limits, then divided by 4 toward zero.
double Scaled(std::int32_t roll, std::int32_t modifier) {
    // Division works on the clamped int and truncates toward zero: 150 × -1 / 4 gives -37, and
    // INT32_MAX / 4 gives 536870911.
    return Clamp32(std::int64_t{roll} * modifier) / 4;
}
// A drain: the scaled amount as a float, negated.
double Drain(std::int32_t roll, std::int32_t modifier) {
    // The float conversion comes before negation, so the expectation carries the same rounding as
    // the float argument: 536870911 becomes 536870912.
    return -static_cast<float>(Clamp32(std::int64_t{roll} * modifier) / 4);
}
// The still band uses the modifier without a roll; at INT32_MIN the float negation gives
// 2147483648 with no int overflow.
double RawDrain(std::int32_t modifier) { return -static_cast<float>(modifier); }
double TripsIf(bool trips) { return trips ? 1 : 0; }

// --- Worlds ------------------------------------------------------------------

void Place(WorldState& w, std::uint32_t model, float dx = 0.3f) {
    // The plant lands 0.3 units ahead of the character along x.
    w.AddPlant({model, {w.character.position.x + dx, 0.0f, 0.0f}, false});
}

void OnFoot(WorldState& w, std::uint32_t model, float speed) {
    w.character.position = {0.0f, 0.0f, 0.0f};
    // The horse stands 50 units off, away from a plant placed beside the character.
    w.horse.position = {50.0f, 0.0f, 0.0f};
    w.character.speed = speed;
    Place(w, model);
}

void Riding(WorldState& w, std::uint32_t model, float horseSpeed) {
    w.character.onMount = true;
    // Mounted, rider and horse share one position and one speed.
    w.character.position = w.horse.position = {0.0f, 0.0f, 0.0f};
    w.character.speed = w.horse.speed = horseSpeed;
    Place(w, model);
}

const std::uint32_t kCactus = kCactusModels[0];
// Group A's upper threshold is TripChance itself, as its probe expects.
const std::uint32_t kBushA = kBushGroups[0].models[0];
const std::uint32_t kBushC = kBushGroups[2].models[0];  // upper threshold 2 x TripChance / 3
const std::uint32_t kBushD = kBushGroups[3].models[0];  // upper threshold TripChance / 2

// --- What a run shows --------------------------------------------------------

std::int32_t IntArg(const CallRecord& r, std::size_t i) {
    // Arguments are stored wide; the low 32 bits are read back as signed, so 0xFFFFFFFF is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.args[i]));
}
float FloatArg(const CallRecord& r, std::size_t i) {
    // A float argument travels as its bit pattern; bit_cast restores the exact float.
    return std::bit_cast<float>(static_cast<std::uint32_t>(r.args[i]));
}
bool Is(const CallRecord& r, OpCode code) {
    // op is checked for null before its code is read.
    return r.kind == CallKind::Operation && r.op != nullptr && r.op->code == code;
}

using Records = std::span<const CallRecord>;

// Only the first matching call counts; nullopt means there was no such call, which Show prints as
// "no call".
std::optional<double> FirstDamageTo(Records records, std::int32_t target) {
    for (const CallRecord& r : records) {
        if (Is(r, OpCode::ApplyDamageToCharacter) && IntArg(r, 0) == target) return IntArg(r, 1);
    }
    return std::nullopt;
}
std::optional<double> FirstStaminaChangeOf(Records records, std::int32_t entity) {
    for (const CallRecord& r : records) {
        if (Is(r, OpCode::ChangeCharacterStamina) && IntArg(r, 0) == entity) return FloatArg(r, 1);
    }
    return std::nullopt;
}
std::optional<double> FirstDeadEyeChange(Records records) {
    for (const CallRecord& r : records) {
        if (Is(r, OpCode::ChangeDeadEye) && IntArg(r, 0) == kPlayer) return FloatArg(r, 1);
    }
    return std::nullopt;
}
double Count(Records records, OpCode code) {
    return static_cast<double>(std::count_if(records.begin(), records.end(),
                                             [&](const CallRecord& r) { return Is(r, code); }));
}
// A cholla tick empties core 0 first.
double ChollaTicks(Records records) {
    // Each SetCoreValue call whose second argument is 0 counts as one tick.
    return static_cast<double>(std::count_if(records.begin(), records.end(), [](const CallRecord& r) {
        return Is(r, OpCode::SetCoreValue) && IntArg(r, 1) == 0;
    }));
}
// A run of twenty seconds has room for at least this many cool-down waits.
constexpr double kWaitsInTwentySeconds = 15;
// -1 can never be a count of waits, so it marks a cool-down still running when the run ends.
constexpr double kStillCooling = -1;

// The 1000 ms waits after the first trip, up to the end of its pass; or
// kStillCooling when the pass has not ended and the waits fill the run.
double CooldownWaits(Records records) {
    // With no trip, r starts at end, the loop is skipped and 0 is returned.
    auto r = std::find_if(records.begin(), records.end(),
                          [](const CallRecord& c) { return Is(c, OpCode::TripCharacter); });
    double waits = 0;
    for (; r != records.end(); ++r) {
        if (r->kind != CallKind::Wait) continue;
        // A zero-length wait ends the pass, so counting stops there.
        if (r->args[0] == 0) return waits;
        // Only 1000 ms waits count; other lengths are passed over.
        waits += r->args[0] == 1000;
    }
    // A cool-down of INT32_MAX never ends, so its waits fill the run, reach 15 or more and report
    // kStillCooling.
    return waits >= kWaitsInTwentySeconds ? kStillCooling : waits;
}

// --- The table ---------------------------------------------------------------

struct Probe {
    const char* name;
    const char* section;
    const char* key;
    // Sets up the world before the run.
    void (*world)(WorldState&);
    // Drives the host for the length the probe needs.
    void (*run)(ScriptHost&);
    // Turns the trace into one number, or nullopt when the call it looks for never happened.
    std::optional<double> (*observe)(Records);
    // The independently worked amount for a setting value; nullopt means no call is expected.
    std::optional<double> (*expect)(std::int32_t value);
    // The eleventh forced roll; 1 lets the first bush pass trip at any threshold above 1.
    std::int32_t firstTripRoll = kTripRoll;
};

void OnePass(ScriptHost& host) { host.RunPasses(1); }

// The arming pass with the cholla, then four passes away from it.
void ArmThenWalkAway(ScriptHost& host) {
    // The first pass arms the lingering effect; moving 100 units off leaves only lingering ticks
    // in the next four passes.
    host.RunPasses(1);
    host.State().character.position = {100.0f, 0.0f, 0.0f};
    host.RunPasses(4);
}
// The most ticks five passes can show.
constexpr double kLingerPasses = 5;

// Twenty seconds of game time: a cool-down of 2^31 seconds is still running
// at the end, and must simply keep waiting.
void TwentySeconds(ScriptHost& host) { host.RunForMs(20'000); }

// One row per setting and situation; the test runs every row at each of the four extremes.
const Probe kProbes[] = {
    {"on foot, fast band, health", "PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 3.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return Scaled(kHealthA, m); }},
    {"on foot, slow band, health", "PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 1.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return Scaled(kHealthB, m); }},
    {"on foot, still, health", "PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 0.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return m; }},
    {"cholla contact, health", "PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier",
     [](WorldState& w) { OnFoot(w, kChollaModel, 1.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return Scaled(kHealthA, m); }},
    {"on foot, fast band, stamina", "PLAYER_CACTUS_EFFECT", "CactusStaminaDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 3.0f); }, OnePass,
     [](Records r) { return FirstStaminaChangeOf(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return Drain(kStaminaA, m); }},
    {"on foot, slow band, stamina", "PLAYER_CACTUS_EFFECT", "CactusStaminaDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 1.0f); }, OnePass,
     [](Records r) { return FirstStaminaChangeOf(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return Drain(kStaminaB, m); }},
    {"on foot, still, stamina", "PLAYER_CACTUS_EFFECT", "CactusStaminaDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 0.0f); }, OnePass,
     [](Records r) { return FirstStaminaChangeOf(r, kCharacter); },
     [](std::int32_t m) -> std::optional<double> { return RawDrain(m); }},
    {"on foot, fast band, dead-eye", "PLAYER_CACTUS_EFFECT", "CactusDeadEyeDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 3.0f); }, OnePass, FirstDeadEyeChange,
     [](std::int32_t m) -> std::optional<double> { return Drain(kDeadEyeA, m); }},
    {"on foot, slow band, dead-eye", "PLAYER_CACTUS_EFFECT", "CactusDeadEyeDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 1.0f); }, OnePass, FirstDeadEyeChange,
     [](std::int32_t m) -> std::optional<double> { return Drain(kDeadEyeB, m); }},
    {"on foot, still, dead-eye", "PLAYER_CACTUS_EFFECT", "CactusDeadEyeDamageModifier",
     [](WorldState& w) { OnFoot(w, kCactus, 0.0f); }, OnePass, FirstDeadEyeChange,
     [](std::int32_t m) -> std::optional<double> { return RawDrain(m); }},
    {"cholla contact arms the lingering effect", "PLAYER_CACTUS_EFFECT", "CactusChollaEffect",
     [](WorldState& w) { OnFoot(w, kChollaModel, 1.0f); }, ArmThenWalkAway,
     [](Records r) -> std::optional<double> { return ChollaTicks(r); },
     [](std::int32_t on) -> std::optional<double> { return on != 0 ? kLingerPasses : 0; }},
    {"lingering ticks after one contact", "PLAYER_CACTUS_EFFECT", "CactusChollaEffectDuration",
     [](WorldState& w) { OnFoot(w, kChollaModel, 1.0f); }, ArmThenWalkAway,
     [](Records r) -> std::optional<double> { return ChollaTicks(r); },
     [](std::int32_t n) -> std::optional<double> {
         // Duration INT32_MAX gives 5 ticks; INT32_MIN, -1 and 0 give none.
         return std::clamp<double>(n, 0, kLingerPasses);
     }},
    {"weak character on foot", "PLAYER_CACTUS_EFFECT", "CactusLethal",
     [](WorldState& w) {
         OnFoot(w, kCactus, 3.0f);
         // Health 100 is below the fast-band roll of 150: with CactusLethal off a damage call of 0
         // is expected, and with it on the roll scaled by 1, 150 / 4 = 37.
         w.character.vitals.health = 100;
     },
     OnePass, [](Records r) { return FirstDamageTo(r, kCharacter); },
     [](std::int32_t on) -> std::optional<double> { return on != 0 ? Scaled(kHealthA, 1) : 0; }},
    {"riding, fast band, horse health", "HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier",
     [](WorldState& w) { Riding(w, kCactus, 10.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kHorse); },
     [](std::int32_t m) -> std::optional<double> { return Scaled(kHorseHealthA, m); }},
    {"riding, slow band, horse health", "HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier",
     [](WorldState& w) { Riding(w, kCactus, 3.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kHorse); },
     [](std::int32_t m) -> std::optional<double> { return Scaled(kHorseHealthB, m); }},
    {"riding, still, horse health", "HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier",
     [](WorldState& w) { Riding(w, kCactus, 0.0f); }, OnePass,
     [](Records r) { return FirstDamageTo(r, kHorse); },
     [](std::int32_t m) -> std::optional<double> { return m; }},
    {"riding, fast band, horse stamina", "HORSE_CACTUS_EFFECT", "CactusHorseStaminaDamageModifier",
     [](WorldState& w) { Riding(w, kCactus, 10.0f); }, OnePass,
     [](Records r) { return FirstStaminaChangeOf(r, kHorse); },
     [](std::int32_t m) -> std::optional<double> { return Drain(kHorseStaminaA, m); }},
    {"riding, slow band, horse stamina", "HORSE_CACTUS_EFFECT", "CactusHorseStaminaDamageModifier",
     [](WorldState& w) { Riding(w, kCactus, 3.0f); }, OnePass,
     [](Records r) { return FirstStaminaChangeOf(r, kHorse); },
     [](std::int32_t m) -> std::optional<double> { return Drain(kHorseStaminaB, m); }},
    {"riding, still, horse stamina", "HORSE_CACTUS_EFFECT", "CactusHorseStaminaDamageModifier",
     [](WorldState& w) { Riding(w, kCactus, 0.0f); }, OnePass,
     [](Records r) { return FirstStaminaChangeOf(r, kHorse); },
     [](std::int32_t m) -> std::optional<double> { return RawDrain(m); }},
    {"weak horse", "HORSE_CACTUS_EFFECT", "CactusHorseLethal",
     [](WorldState& w) {
         Riding(w, kCactus, 10.0f);
         // Horse health 50 is below the fast-band roll of 70: lethal on expects 70 / 4 = 17, off
         // expects a call of 0.
         w.horse.vitals.health = 50;
     },
     OnePass, [](Records r) { return FirstDamageTo(r, kHorse); },
     [](std::int32_t on) -> std::optional<double> { return on != 0 ? Scaled(kHorseHealthA, 1) : 0; }},
    {"bush group A, upper band", "BUSH_EFFECT", "TripChance",
     [](WorldState& w) { OnFoot(w, kBushA, 6.0f); }, OnePass,
     [](Records r) -> std::optional<double> { return Count(r, OpCode::TripCharacter); },
     [](std::int32_t t) -> std::optional<double> { return TripsIf(t > kTripRoll); }},
    {"bush group C, upper band", "BUSH_EFFECT", "TripChance",
     [](WorldState& w) { OnFoot(w, kBushC, 6.0f); }, OnePass,
     [](Records r) -> std::optional<double> { return Count(r, OpCode::TripCharacter); },
     [](std::int32_t t) -> std::optional<double> {
         // 2t / 3 is formed in 64 bits: INT32_MAX gives 1431655764 and trips, while INT32_MIN
         // gives a negative threshold and does not.
         return TripsIf(Clamp32(2 * std::int64_t{t} / 3) > kTripRoll);
     }},
    {"bush group D, upper band", "BUSH_EFFECT", "TripChance",
     [](WorldState& w) { OnFoot(w, kBushD, 6.0f); }, OnePass,
     [](Records r) -> std::optional<double> { return Count(r, OpCode::TripCharacter); },
     [](std::int32_t t) -> std::optional<double> { return TripsIf(t / 2 > kTripRoll); }},
    {"bush, lower band", "BUSH_EFFECT", "TripChance",
     [](WorldState& w) {
         OnFoot(w, kBushA, 3.0f);
         // Low stamina at speed 3 puts the pass in the lower band, whose threshold is twice
         // TripChance.
         w.character.vitals.stamina = 5.0f;
     },
     OnePass, [](Records r) -> std::optional<double> { return Count(r, OpCode::TripCharacter); },
     [](std::int32_t t) -> std::optional<double> {
         // 2 × INT32_MAX overflows 32 bits; clamped to INT32_MAX it still trips against 50.
         return TripsIf(Clamp32(2 * std::int64_t{t}) > kTripRoll);
     }},
    {"cool-down after a trip", "BUSH_EFFECT", "TripCooldown",
     [](WorldState& w) {
         // With the first trip roll of 1, the first pass trips and the cool-down starts.
         OnFoot(w, kBushA, 6.0f);
     },
     TwentySeconds, [](Records r) -> std::optional<double> { return CooldownWaits(r); },
     [](std::int32_t c) -> std::optional<double> {
         // A negative cool-down leaves no 1000 ms waits.
         if (c < 0) return 0;
         // A cool-down of c expects c + 1 waits when that fits in the run: 0 gives 1 and INT32_MAX
         // gives kStillCooling; the 64-bit sum keeps c + 1 from overflowing.
         return std::int64_t{c} + 1 <= kWaitsInTwentySeconds ? c + 1.0 : kStillCooling;
     },
     1},
    {"cactus on foot in a mission", "MISC", "ToggleCactusInMission",
     [](WorldState& w) {
         OnFoot(w, kCactus, 3.0f);
         // missionA is the mission state that ToggleCactusInMission is checked against.
         w.missionA = true;
     },
     OnePass, [](Records r) { return FirstDamageTo(r, kCharacter); },
     [](std::int32_t on) -> std::optional<double> {
         if (on == 0) return std::nullopt;  // a cry only
         // Any nonzero toggle counts as on, including -1 and INT32_MIN, giving the ordinary 150 /
         // 4 = 37.
         return Scaled(kHealthA, 1);
     }},
    {"bush in a mission", "MISC", "ToggleBushInMission",
     [](WorldState& w) {
         OnFoot(w, kBushA, 6.0f);
         // missionB with a first trip roll of 1: any nonzero toggle trips, and 0 does not.
         w.missionB = true;
     },
     OnePass, [](Records r) -> std::optional<double> { return Count(r, OpCode::TripCharacter); },
     [](std::int32_t on) -> std::optional<double> { return TripsIf(on != 0); }, 1},
};

// Only the probed key is written, in its section.
std::string SettingsFile(const Probe& probe, std::int32_t value) {
    return std::string("[") + probe.section + "]\n" + probe.key + "=" + std::to_string(value) + "\n";
}

// Comparing strings makes a missing call equal an expected nullopt and differ from any number;
// to_string compares values to six decimals.
std::string Show(const std::optional<double>& v) { return v ? std::to_string(*v) : "no call"; }

TEST(SettingsAtTheirLimits, WholePassesGiveTheDefinedAmounts) {
    for (const Probe& probe : kProbes) {
        for (const std::int32_t value : kExtremes) {
            SCOPED_TRACE(std::string(probe.key) + "=" + std::to_string(value) + ", " + probe.name);
            sim::HostOptions options;
            // A fixed seed keeps any roll not forced the same from run to run.
            options.seed = 11;
            ScriptHost host(options);
            sim::LinkedPlugin plugin(SettingsFile(probe, value));
            plugin.Load(host);
            WorldState& world = host.State();
            // Ten damage rolls in the order the plugin draws them, then the probe's first trip
            // roll.
            world.forcedRandom = {kHealthA,       kHealthB,      kStaminaA,     kStaminaB,
                                  kDeadEyeA,      kDeadEyeB,     kHorseHealthA, kHorseHealthB,
                                  kHorseStaminaA, kHorseStaminaB, probe.firstTripRoll};
            // 99 further rolls of 50 for the bush passes that follow.
            for (int pass = 1; pass < 100; ++pass) world.forcedRandom.push_back(kTripRoll);
            probe.world(world);
            // Undefined arithmetic halts the sanitizer build; an exception from the host fails the
            // probe here.
            ASSERT_NO_THROW(probe.run(host));
            EXPECT_EQ(Show(probe.observe(host.GetTrace().Records())), Show(probe.expect(value)));
        }
    }
}

}  // namespace
}  // namespace thornbrake::hardening
