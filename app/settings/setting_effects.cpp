/*
 * Works out what a Settings record does. EffectsOf builds a fixed list of reactions whose ranges
 * come from the roll table scaled by each roll's own modifier, then the trip chances from the bush
 * groups' thresholds, then the largest hits and kill flags, which it finds by looking reactions up
 * by key, so those keys must match the list it just built. DefaultSettings and DefaultEffects
 * compute the defaults once in function-local statics. NamedAmount and AmountNames expose amounts
 * under "key.part" names, and RangeText and DurationText turn amounts and times into player text.
 */
#include "app/settings/setting_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "hazards/amounts.h"
#include "hazards/bands.h"
#include "hazards/damage_rolls.h"
#include "hazards/model_catalogue.h"
#include "settings/setting_lookup.h"

namespace thornbrake::app {
namespace {

AmountRange Fixed(std::int64_t amount) { return {amount, amount}; }

AmountRange Fixed(float amount) { return Fixed(static_cast<std::int64_t>(amount)); }

// The N-th roll of the table, scaled by its setting as the plugin scales it.
AmountRange Roll(std::size_t n, const Settings& s) {
    // n is one of the RollIndex values below, which are positions in kDamageRolls.
    const RollSpec& roll = kDamageRolls[n];
    // s.*roll.modifier reads the Settings field this roll names through a pointer to member, so
    // each roll is scaled by its own setting.
    const std::int64_t a = ScaleRoll(roll.low, s.*roll.modifier);
    const std::int64_t b = ScaleRoll(roll.high, s.*roll.modifier);
    // min and max keep low at or below high even when scaling reverses the order of the two ends.
    return {std::min(a, b), std::max(a, b)};
}

// End to end: {10, 20} plus {5, 8} gives {15, 28}.
AmountRange Sum(const AmountRange& a, const AmountRange& b) { return {a.low + b.low, a.high + b.high}; }

// Multiplies both ends: {8, 8} times 3 gives {24, 24}.
AmountRange Times(const AmountRange& a, std::int64_t n) { return {a.low * n, a.high * n}; }

// Milliseconds to seconds: 500 gives 0.5.
double Seconds(std::uint32_t ms) { return ms / 1000.0; }

// The roll table's places, by name, so that the reactions below read like the
// stages they describe.
enum RollIndex : std::size_t {
    // The enumerators' order must follow kDamageRolls, since Roll indexes the table with them.
    kHealthA, kHealthB, kStaminaA, kStaminaB, kDeadEyeA, kDeadEyeB,
    kHorseHealthA, kHorseHealthB, kHorseStaminaA, kHorseStaminaB,
};

// With the lethal switch on a horse at 65 or less is hit too, and its hurt
// response holds the plugin a second time.
constexpr const char* kHorseHurtNote =
    "the horse is agitated too; once its health is 65 or less it also flinches, and the hit holds 2 s";

// Counts the rolls from kTripRollLow that lie below the threshold, clamped to the number of rolls.
// With rolls 1 to 100, threshold 15 gives 14 (rolls 1 to 14), threshold 0 or less gives 0, and
// threshold 200 gives 100.
int RollsThatTrip(std::int32_t threshold) {
    // A trip needs the threshold strictly above the roll.
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(threshold) - kTripRollLow, 0,
                                                     kTripRollHigh - kTripRollLow + 1));
}

// Linear search by letter; a letter no group has falls back to the first group instead of failing.
const BushGroup& Group(char name) {
    for (const BushGroup& group : kBushGroups) {
        if (group.name == name) return group;
    }
    return kBushGroups.front();
}

}  // namespace

SettingsEffects EffectsOf(const Settings& s) {
    SettingsEffects e;
    const bool lethal = s.CactusLethal;
    const bool horseLethal = s.CactusHorseLethal;
    // The lingering effect counts only with its switch on and a positive duration; a duration of
    // -5 with the switch on still gives 0 ticks.
    const std::int64_t ticks = s.CactusChollaEffect && s.CactusChollaEffectDuration > 0 ? s.CactusChollaEffectDuration : 0;
    // Kept apart because the moment total below adds the cholla's top roll to the cactus band's.
    const AmountRange chollaHealth = Roll(kHealthA, s);
    // Standing still costs the health modifier itself as one fixed amount, not a scaled roll.
    const AmountRange still = Fixed(static_cast<std::int64_t>(s.CactusHealthDamageModifier));

    // The order here is the order AmountNames and every front end see. happens follows the
    // switches: the weak entries only with their lethal switch off, the mission entries only with
    // ToggleCactusInMission off, the cholla tick entries only with ticks above 0. The trip's hold
    // is 0.0 here and set once tripHoldsSeconds is known.
    e.reactions = {
        {"cactus_fast", "a cactus at a walk or run", "on foot at 1.38-8.33 m/s: a full hit of HealthRollA, StaminaRollA, DeadEyeRollA",
         EffectActor::Character, true, Roll(kHealthA, s), Roll(kStaminaA, s), Roll(kDeadEyeA, s),
         Seconds(kOnFootFastWaitMs), ""},
        {"cactus_slow", "a cactus while creeping", "on foot at 0.55-1.38 m/s: HealthRollB, StaminaRollB, DeadEyeRollB",
         EffectActor::Character, true, Roll(kHealthB, s), Roll(kStaminaB, s), Roll(kDeadEyeB, s),
         Seconds(kOnFootSlowWaitMs), ""},
        {"cactus_still", "a cactus while standing still", "on foot below 0.55 m/s: the three modifiers themselves",
         EffectActor::Character, true, still, Fixed(static_cast<std::int64_t>(s.CactusStaminaDamageModifier)),
         Fixed(static_cast<std::int64_t>(s.CactusDeadEyeDamageModifier)), Seconds(kOnFootStillWaitMs), ""},
        {"cactus_weak", "a cactus once health is 136 or less",
         "soft hit (CactusLethal off, snapshot health <= 136): no damage, the band's drains, no wait",
         EffectActor::Character, !lethal, Fixed(std::int64_t{0}), Roll(kStaminaA, s), Roll(kDeadEyeA, s), 0.0,
         "no health; the drains (here at a walk or run) come again every moment of contact, without a pause"},
        {"cactus_mission", "a cactus during a mission",
         "in a mission with ToggleCactusInMission off: PlayPain only",
         EffectActor::Character, !s.ToggleCactusInMission, Fixed(std::int64_t{0}), Fixed(std::int64_t{0}),
         Fixed(std::int64_t{0}), 0.0, "a cry only"},
        {"cholla_contact", "a cholla cactus", "on foot at up to 8.33 m/s, outside missions: HealthRollA, 300 stamina, 300 dead-eye",
         EffectActor::Character, true, chollaHealth, Fixed(kChollaContactDrain), Fixed(kChollaContactDrain),
         Seconds(kChollaContactWaitMs),
         "the 300 stamina and 300 dead-eye are fixed; no health damage at 136 or less unless CactusLethal is on"},
        {"cholla_tick", "each lingering cholla tick", "ChollaTick: cores emptied, 8 damage, 300 stamina",
         EffectActor::Character, ticks > 0, Fixed(std::int64_t{kChollaTickDamage}), Fixed(kChollaTickDrain),
         Fixed(std::int64_t{0}), Seconds(kChollaTickWaitMs),
         "fixed; the three cores are emptied too; at 136 or less (CactusLethal off) a tick is a cry only"},
        {"cholla_lingering", "the whole lingering cholla effect", "CactusChollaEffectDuration ticks of ChollaTick",
         EffectActor::Character, ticks > 0, Times(Fixed(std::int64_t{kChollaTickDamage}), ticks),
         Times(Fixed(kChollaTickDrain), ticks), Fixed(std::int64_t{0}), Seconds(kChollaTickWaitMs) * static_cast<double>(ticks),
         "every contact starts the count again; it goes on while riding and during missions"},
        {"horse_cactus_fast", "a cactus under the horse at a canter or gallop",
         "mounted at 5.83-20.83 m/s: HorseHealthRollA, HorseStaminaRollA",
         EffectActor::Horse, true, Roll(kHorseHealthA, s), Roll(kHorseStaminaA, s), Fixed(std::int64_t{0}),
         Seconds(kMountHitWaitMs), horseLethal ? kHorseHurtNote : "the horse is agitated too"},
        {"horse_cactus_slow", "a cactus under the horse at a walk or trot",
         "mounted at 0.55-5.83 m/s: HorseHealthRollB, HorseStaminaRollB",
         EffectActor::Horse, true, Roll(kHorseHealthB, s), Roll(kHorseStaminaB, s), Fixed(std::int64_t{0}),
         Seconds(kMountHitWaitMs), horseLethal ? kHorseHurtNote : "the horse is agitated too"},
        {"horse_cactus_still", "a cactus under a standing horse", "mounted below 0.55 m/s: the two horse modifiers themselves",
         EffectActor::Horse, true, Fixed(static_cast<std::int64_t>(s.CactusHorseHealthDamageModifier)),
         Fixed(static_cast<std::int64_t>(s.CactusHorseStaminaDamageModifier)), Fixed(std::int64_t{0}),
         Seconds(kMountHitWaitMs), horseLethal ? kHorseHurtNote : "the horse is agitated too"},
        {"horse_cactus_weak", "a cactus under the horse once its health is 65 or less",
         "soft hit (CactusHorseLethal off, snapshot health <= 65): no damage, the band's drain",
         EffectActor::Horse, !horseLethal, Fixed(std::int64_t{0}), Roll(kHorseStaminaA, s), Fixed(std::int64_t{0}),
         Seconds(2 * kMountHitWaitMs), "no health; the drain here at a canter or gallop; the horse is agitated"},
        {"horse_cholla", "a cholla cactus under the horse",
         horseLethal ? "mounted, outside missions, CactusHorseLethal on: HorseHealthRollA then HorseHealthRollB, 2 x 500 stamina"
                     : "mounted, outside missions, CactusHorseLethal off: 3 x 500 stamina, no damage",
         EffectActor::Horse, true,
         horseLethal ? Sum(Roll(kHorseHealthA, s), Roll(kHorseHealthB, s)) : Fixed(std::int64_t{0}),
         Times(Fixed(kHorseChollaDrain), horseLethal ? 2 : kHorseChollaSparedSteps), Fixed(std::int64_t{0}),
         Seconds(kHorseChollaWaitMs) * (horseLethal ? 2 : kHorseChollaSparedSteps),
         horseLethal ? "500 stamina a step is fixed; the damage applies at any health"
                     : "500 stamina a step is fixed; no health damage at any health"},
        {"horse_mission", "a cactus under the horse during a mission",
         "in a mission with ToggleCactusInMission off: agitated only",
         EffectActor::Horse, !s.ToggleCactusInMission, Fixed(std::int64_t{0}), Fixed(std::int64_t{0}),
         Fixed(std::int64_t{0}), Seconds(kMountAgitatedWaitMs), "agitated for 3 s, nothing else"},
        {"trip", "a trip in a bush", "TripCharacter, 1 damage, then TripCooldown + 1 waits of 1 s",
         EffectActor::Character, true, Fixed(std::int64_t{kTripDamage}), Fixed(std::int64_t{0}), Fixed(std::int64_t{0}),
         0.0, "the character falls; 1 health"},
    };

    const std::int32_t chance = s.TripChance;
    // The plain run entry takes group A's threshold; groups C and D get entries of their own
    // because their thresholds differ.
    const std::int32_t runMost = UpperBandThreshold(Group('A'), chance);
    const std::int32_t runC = UpperBandThreshold(Group('C'), chance);
    const std::int32_t runD = UpperBandThreshold(Group('D'), chance);
    // The exhausted walk uses one threshold for every bush, without a group.
    const std::int32_t walk = LowerBandThreshold(chance);
    e.trips = {
        {"trip_run", "at a run", "no bush trips at a run", runMost, RollsThatTrip(runMost)},
        {"trip_run_c", "at a run through 5 kinds of bush (two thirds)", "5 kinds of bush never trip at a run", runC,
         RollsThatTrip(runC)},
        {"trip_run_d", "at a run through 21 others (half)", "21 kinds of bush never trip at a run", runD,
         RollsThatTrip(runD)},
        {"trip_walk_exhausted", "walking exhausted (stamina 10 or less)", "walking exhausted never trips", walk,
         RollsThatTrip(walk)},
    };

    // One hit on the character that damage reaches: the three cactus bands
    // and the cholla contact (a lingering tick is 8).
    for (const char* key : {"cactus_fast", "cactus_slow", "cactus_still", "cholla_contact", "cholla_tick"}) {
        // Each key must be in the list above: FindEffect returns null otherwise, and r is
        // dereferenced without a check.
        const ReactionEffect* r = FindEffect(e, key);
        // Only reactions these settings let happen count, so cholla_tick adds its 8 only when
        // ticks is above 0.
        if (r->happens) e.largestCharacterHit = std::max(e.largestCharacterHit, r->health.high);
    }
    // With the lethal switch off, damage stops only once health is already at or below
    // kWeakCharacterHealth, so the worst case is a hit landing at one above it: a largest hit of
    // 137 takes 137 to 0 and sets the flag. With CactusLethal on the flag stays false, since
    // damage applies at any health anyway.
    e.characterHitCanKill = !lethal && e.largestCharacterHit > kWeakCharacterHealth;
    // In one moment: the cactus band of the speed, the cholla contact at the
    // same speed, and the tick that follows an arming contact.
    std::int64_t cactusMost = 0;
    // The cactus bands always happen, so their highs are taken without checking happens.
    for (const char* key : {"cactus_fast", "cactus_slow", "cactus_still"}) {
        cactusMost = std::max(cactusMost, FindEffect(e, key)->health.high);
    }
    // The cholla's top roll is floored at 0 so a negative roll cannot lower the sum; the tick adds
    // kChollaTickDamage only when lingering is on. With a cactus top of 225, a cholla top of 225
    // and lingering on, the moment is 225 + 225 + 8 = 458.
    e.largestCharacterMoment = cactusMost + std::max<std::int64_t>(0, chollaHealth.high) + (ticks > 0 ? kChollaTickDamage : 0);
    e.characterMomentCanKill = !lethal && e.largestCharacterMoment > kWeakCharacterHealth;
    for (const char* key : {"horse_cactus_fast", "horse_cactus_slow", "horse_cactus_still"}) {
        e.largestHorseHit = std::max(e.largestHorseHit, FindEffect(e, key)->health.high);
    }
    // The same test for the horse against kWeakHorseHealth, with CactusHorseLethal off.
    e.horseHitCanKill = !horseLethal && e.largestHorseHit > kWeakHorseHealth;

    e.lethal = lethal;
    e.horseLethal = horseLethal;
    e.cactusInMissions = s.ToggleCactusInMission;
    e.bushesInMissions = s.ToggleBushInMission;
    e.lingeringTicks = ticks;
    // Ticks times the tick wait: at half a second a tick, 30 ticks give 15 s. Other waits can only
    // add to this, so it is a least time.
    e.lingeringAtLeastSeconds = Seconds(kChollaTickWaitMs) * static_cast<double>(ticks);
    // A negative cool-down gives no steps; 0 still gives one step, since the plugin waits
    // TripCooldown + 1 steps.
    const double cooldownSteps = s.TripCooldown < 0 ? 0.0 : static_cast<double>(s.TripCooldown) + 1.0;
    // The trip's own evaluation wait plus every cool-down step, all in seconds.
    e.tripHoldsSeconds = Seconds(kTripEvaluationWaitMs) + cooldownSteps * Seconds(kTripCooldownStepMs);
    // The trip entry was built with a hold of 0.0; only now is the total known to put into it.
    for (ReactionEffect& r : e.reactions) {
        if (r.key == "trip") r.holdsSeconds = e.tripHoldsSeconds;
    }
    return e;
}

const Settings& DefaultSettings() {
    // Every setting at its table fallback, built on the first call and reused afterwards.
    static const Settings defaults = SettingsFromReads([](auto index) { return kSettingTable[index].fallback; });
    return defaults;
}

const SettingsEffects& DefaultEffects() {
    // Computed once from the defaults; FillNote and AmountNames read this record on every call.
    static const SettingsEffects effects = EffectsOf(DefaultSettings());
    return effects;
}

// Linear search returning the first match; every key in the reactions list is distinct.
const ReactionEffect* FindEffect(const SettingsEffects& effects, std::string_view key) {
    for (const ReactionEffect& r : effects.reactions) {
        if (r.key == key) return &r;
    }
    return nullptr;
}

const AmountRange* AmountOf(const ReactionEffect& reaction, std::string_view part) {
    if (part == "health") return &reaction.health;
    if (part == "stamina") return &reaction.stamina;
    if (part == "dead_eye") return &reaction.deadEye;
    return nullptr;
}

std::optional<AmountRange> NamedAmount(const SettingsEffects& effects, std::string_view name) {
    // Splits at the first dot: "cactus_fast.health" gives key "cactus_fast" and part "health"; a
    // name without a dot gives nullopt.
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view key = name.substr(0, dot);
    const std::string_view part = name.substr(dot + 1);
    // Trip names are checked first, and their chance is the count of tripping rolls as a one-point
    // range.
    for (const TripChance& trip : effects.trips) {
        if (trip.key == key && part == "chance") return Fixed(std::int64_t{trip.rollsThatTrip});
    }
    const ReactionEffect* reaction = FindEffect(effects, key);
    const AmountRange* amount = reaction != nullptr ? AmountOf(*reaction, part) : nullptr;
    if (amount == nullptr) return std::nullopt;
    // A reaction these settings never let happen reports {0, 0} instead of its computed amounts.
    return reaction->happens ? *amount : Fixed(std::int64_t{0});
}

// The defaults' record serves for every record, since EffectsOf always builds the same keys in the
// same order: 15 reactions times three parts plus 4 trips gives 49 names.
std::vector<std::string> AmountNames() {
    std::vector<std::string> names;
    for (const ReactionEffect& r : DefaultEffects().reactions) {
        for (const char* part : {"health", "stamina", "dead_eye"}) names.push_back(std::string(r.key) + "." + part);
    }
    for (const TripChance& trip : DefaultEffects().trips) names.push_back(std::string(trip.key) + ".chance");
    return names;
}

std::string RangeText(const AmountRange& range) {
    // Equal ends print once: {30, 30} gives "30", {30, 45} gives "30-45".
    if (range.low == range.high) return std::to_string(range.low);
    return fmt::format("{}-{}", range.low, range.high);
}

std::string DurationText(double seconds) {
    constexpr double kMinute = 60.0;
    constexpr double kHour = 3600.0;
    constexpr double kDay = 86400.0;
    // Below a minute: 15.0 gives "15 s", 0.5 gives "0.5 s".
    if (seconds < kMinute) {
        // Whole seconds as such; fractions to a tenth.
        return std::fabs(seconds - std::round(seconds)) < 1e-9 ? fmt::format("{:.0f} s", seconds)
                                                                : fmt::format("{:.1f} s", seconds);
    }
    if (seconds < kHour) {
        // Rounds to whole seconds first: 150.4 gives 150, printed "2 min 30 s"; 120 gives "2 min".
        const auto whole = static_cast<std::int64_t>(seconds + 0.5);
        return whole % 60 == 0 ? fmt::format("{} min", whole / 60) : fmt::format("{} min {} s", whole / 60, whole % 60);
    }
    // 5400 seconds give "1.5 hours".
    if (seconds < kDay) return fmt::format("{:.1f} hours", seconds / kHour);
    // 1,002,240 seconds give "11.6 days".
    return fmt::format("{:.1f} days", seconds / kDay);
}

}  // namespace thornbrake::app
