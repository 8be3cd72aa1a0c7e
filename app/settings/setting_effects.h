// What a settings record does, worked out once from the plugin's own rules:
// the roll table, the bands, the saturating arithmetic, the health limits,
// the cholla's and the bushes' fixed amounts. For each reaction the health,
// stamina and dead-eye it costs, as a range from the smallest to the largest
// roll, and the facts a player asks about: can one hit kill although the
// lethal switch is off, how long the lingering effect lasts at least, what
// makes a reaction impossible or endless. Every front end renders this; none
// works any of it out again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace thornbrake::app {

// A whole-number amount over the rolls the game may give, smallest to
// largest. Whether the top of a roll's range can occur is the game's choice
// (its RandomIntInRange), so `high` is the largest the rules allow.
struct AmountRange {
    std::int64_t low = 0;
    std::int64_t high = 0;
    bool operator==(const AmountRange&) const = default;
};

enum class EffectActor : std::uint8_t { Character, Horse };

// One reaction of the plugin and what it costs whoever suffers it. Amounts
// are what the plugin asks of the game per reaction: health damage, stamina
// and dead-eye drained (a negative amount is the game's to apply as it
// will).
struct ReactionEffect {
    std::string_view key;        // stable, for JSON and the page: "cactus_fast"
    std::string_view what;       // for players: "a cactus at a walk or run"
    std::string_view modders;    // the same in the rules' words
    EffectActor actor = EffectActor::Character;
    bool happens = true;         // false: these settings never let it happen
    AmountRange health;
    AmountRange stamina;
    AmountRange deadEye;
    double holdsSeconds = 0.0;   // how long the plugin waits in it: nothing else of it acts meanwhile
    std::string_view fixed;      // the part no setting scales, for players ("" if none)
};

// The trip chance of one kind of bush in one band.
struct TripChance {
    std::string_view key;        // "trip_run_ab" ...
    std::string_view what;       // "at a run"
    std::string_view never;      // said when no roll trips: "no bush trips at a run"
    std::int32_t threshold = 0;  // the roll must be below it
    int rollsThatTrip = 0;       // of the rolls 1 to 100
};

struct SettingsEffects {
    std::vector<ReactionEffect> reactions;  // in a fixed order, the same for every record
    std::vector<TripChance> trips;          // the group rules at a run, then the exhausted walk

    // Damage to the character with CactusLethal off stops at 136 health or
    // less; one hit from above can still take it further. The largest single
    // hit, and whether it can take the character from 137 to 0.
    std::int64_t largestCharacterHit = 0;
    bool characterHitCanKill = false;
    // A cactus and a cholla touched in the same moment both hit before the
    // health is looked at again (and the lingering effect ticks too).
    std::int64_t largestCharacterMoment = 0;
    bool characterMomentCanKill = false;
    // The same for the horse with CactusHorseLethal off, at 66.
    std::int64_t largestHorseHit = 0;
    bool horseHitCanKill = false;

    // The lingering cholla effect: ticks after the last contact, and the
    // least time they take (each tick waits half a second; other reactions
    // and each pass can only add to it). 0 ticks: it never lingers.
    std::int64_t lingeringTicks = 0;
    double lingeringAtLeastSeconds = 0.0;

    // After a trip every plant effect is held this long (the trip's roll
    // included).
    double tripHoldsSeconds = 0.0;

    // The switches, as the reactions above follow them.
    bool lethal = false;            // cactus and cholla damage at any health
    bool horseLethal = false;       // the horse's, and a cholla's to the horse
    bool cactusInMissions = false;  // cacti act in missions as outside them
    bool bushesInMissions = false;  // bushes too
};

SettingsEffects EffectsOf(const Settings& settings);

// The defaults' record, as the plugin reads it with no settings file.
const Settings& DefaultSettings();
const SettingsEffects& DefaultEffects();

// One reaction by key; nullptr for an unknown key.
const ReactionEffect* FindEffect(const SettingsEffects& effects, std::string_view key);

// One of a reaction's amounts by name: "health", "stamina" or "dead_eye";
// nullptr for another name.
const AmountRange* AmountOf(const ReactionEffect& reaction, std::string_view part);

// An amount the rules give, by the name the notes and the tools use for it:
// "cactus_fast.health" (a reaction's health, stamina or dead_eye; a reaction
// these settings never let happen costs nothing) or "trip_run.chance" (the
// rolls of the 100 a draw can give that trip). nullopt for any other name.
std::optional<AmountRange> NamedAmount(const SettingsEffects& effects, std::string_view name);

// Every name NamedAmount knows, in the effects' order.
std::vector<std::string> AmountNames();

// "30-45", or "30" when both ends are equal.
std::string RangeText(const AmountRange& range);

// A duration for players: "0.5 s", "5.1 s", "2 min 30 s", "11.6 days".
std::string DurationText(double seconds);

}  // namespace thornbrake::app
