// One reaction of the plugin: what one run of its effect calls (or several
// folded into one timeline line) did to the character or the horse, and when.
// The world's own events are the director's scenario::WorldEvent.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/scenario/scenario_director.h"
#include "sim/vitals.h"

namespace thornbrake::report {

enum class ReactionKind : std::uint8_t {
    // On the character.
    CactusHit,          // full hit: cry, health damage, drains, a wait by speed band
    CactusSoftHit,      // health at the weak limit or less: cry and drains, no damage
    CactusMissionCry,   // in a mission: a cry only
    ChollaHit,          // cholla contact with damage
    ChollaWeakHit,      // cholla contact at the weak limit or less: no damage, no lingering
    ChollaTick,         // lingering cholla tick: cry, cores emptied, damage, stamina
    ChollaTickCry,      // lingering tick at the weak limit or less: a cry only
    Trip,               // a bush tripped the character; cool-down follows
    TripRollFailed,     // a bush trip evaluation that did not trip
    // On the horse.
    HorseCactusHit,     // agitated, damaged, drained
    HorseCactusSoftHit, // agitated and drained, no damage (horse at its weak limit or less)
    HorseAgitated,      // in a mission: agitated only
    HorseChollaHit,     // a cholla: agitated, drained hard
};

enum class Who : std::uint8_t { Character, Horse, World };

// How each actor is named: in JSON, in the timeline's "who" column, and over
// its figures in a summary (the world's figures are the plugin's waits and
// the plants it missed).
struct WhoNames {
    std::string_view key;
    std::string_view column;
    std::string_view group;
};
constexpr WhoNames NamesOf(Who who) {
    switch (who) {
        case Who::Character: return {"character", "char", "character"};
        case Who::Horse: return {"horse", "horse", "horse"};
        case Who::World: return {"world", "world", "plugin"};
    }
    return {};
}

Who WhoOf(ReactionKind kind);
// A short stable name, for JSON: "cactus_hit", "mission_started".
std::string_view KeyOf(ReactionKind kind);
std::string_view KeyOf(scenario::WorldEvent::Kind kind);

// The character's and the horse's vitals at one moment.
struct BothVitals {
    sim::Vitals character;
    sim::Vitals horse;
    bool operator==(const BothVitals&) const = default;
};

// What the plugin's calls changed, summed call by call as the world applied
// them (after clamping), without what the world regained on its own in
// between. Wider than Vitals: a folded line adds many.
struct AppliedChange {
    std::int64_t health = 0;
    double stamina = 0.0;
    double deadEye = 0.0;
};

struct Reaction {
    ReactionKind kind = ReactionKind::CactusHit;
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;       // last call, waits included
    int repeats = 1;              // identical reactions in a row folded into this one

    // The plant it came from (none for lingering ticks).
    bool hasPlant = false;
    std::uint32_t model = 0;
    float plantX = 0.0f;
    float plantY = 0.0f;
    // Where whoever reacted stood, as the plugin's snapshot saw it.
    float x = 0.0f;
    float y = 0.0f;

    float speed = 0.0f;           // snapshot speed of whoever reacted

    int cries = 0;
    // Whoever reacted, right before the first call that changed a vital and
    // right after the last one (both the same moment when none did). Folded:
    // the first member's before and the last member's after.
    sim::Vitals before;
    sim::Vitals after;
    bool touchesVitals = false;   // made a call that changes health, stamina or dead-eye
    AppliedChange applied;        // of whoever reacted, summed over the repeats
    std::int64_t damageAsked = 0; // damage amounts the plugin asked for, before clamping

    std::int64_t heldMs = 0;      // the plugin's waits: while they run no other plant acts
    std::int64_t coolDownMs = 0;  // of a trip
    std::int32_t tripRoll = 0;
    std::int32_t tripThreshold = 0;
    std::int32_t tickCount = 0;   // lingering ticks run since the contact that armed them, this one included
    std::int32_t tickLimit = 0;   // CactusChollaEffectDuration
    bool armed = false;           // a cholla contact that started the lingering effect

    // Whoever reacted was dead when it began: what the plugin still does to
    // a body, counted apart from what happened to the living.
    bool onBody = false;
    // The run ended during its waits (a cool-down, a lingering tick's pause).
    bool cutShort = false;
    // The last tick or arming contact of a lingering effect the run ended:
    // the ticks it had still to run.
    std::int32_t ticksLeft = 0;
};

}  // namespace thornbrake::report
