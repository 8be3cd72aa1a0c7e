/*
 * Builds the fixed list of summary figures for one run and fills it from that run's timeline
 * events and final world state. EmptySummary gives every figure at zero in a set order, grouped as
 * character, horse, then world. Summarize adds each event's counts and vitals changes into the
 * figures by key, then derives trips per minute and sets the end-state figures. Callers that pair
 * or look up figures by position depend on that order staying the same.
 */
#include "summary.h"

namespace thornbrake::cli {

// Each entry is key, label, owner, decimals shown and a zero value. Figures of one owner are kept
// together because FormatSummary starts a new heading whenever the owner changes.
Summary EmptySummary() {
    return {
        {"cactus_hits", "cactus hits on foot", Who::Character, 0, 0.0},
        {"cactus_soft_hits", "softened cactus contacts", Who::Character, 0, 0.0},
        {"mission_cries", "cactus cries in missions", Who::Character, 0, 0.0},
        {"cholla_contacts", "cholla contacts", Who::Character, 0, 0.0},
        {"cholla_ticks", "cholla lingering ticks", Who::Character, 0, 0.0},
        {"trip_evaluations", "bush trip evaluations", Who::Character, 0, 0.0},
        {"trips", "trips", Who::Character, 0, 0.0},
        {"trips_per_minute", "trips per minute", Who::Character, 2, 0.0},
        {"pain_cries", "pain cries", Who::Character, 0, 0.0},
        {"health_lost", "health lost", Who::Character, 0, 0.0},
        {"stamina_drained", "stamina drained", Who::Character, 0, 0.0},
        {"dead_eye_drained", "dead-eye drained", Who::Character, 0, 0.0},
        {"final_health", "health at the end", Who::Character, 0, 0.0},
        {"died", "died (1 = yes)", Who::Character, 0, 0.0},
        {"horse_cactus_hits", "horse cactus hits", Who::Horse, 0, 0.0},
        {"horse_agitations", "horse agitations", Who::Horse, 0, 0.0},
        {"horse_cholla_hits", "horse cholla hits", Who::Horse, 0, 0.0},
        {"horse_health_lost", "horse health lost", Who::Horse, 0, 0.0},
        {"horse_stamina_drained", "horse stamina drained", Who::Horse, 0, 0.0},
        {"horse_final_health", "horse health at the end", Who::Horse, 0, 0.0},
        {"held_seconds", "plant effects held by waits (s)", Who::World, 1, 0.0},
        {"cool_down_seconds", "of which trip cool-down (s)", Who::World, 1, 0.0},
    };
}

Summary Summarize(const std::vector<TimelineEvent>& events, double seconds,
                  const sim::WorldState& finalWorld) {
    Summary summary = EmptySummary();
    // Finds the figure by a linear scan over the keys. An unknown key matches nothing and its
    // amount is dropped without any error.
    auto add = [&summary](std::string_view key, double amount) {
        for (Figure& figure : summary) {
            if (figure.key == key) figure.value += amount;
        }
    };
    for (const TimelineEvent& e : events) {
        // An event can stand for several identical ones folded together, so counts use repeats.
        // For example, a cactus hit with repeats 3 adds 3 to cactus_hits.
        const double n = e.repeats;
        switch (e.kind) {
            case EventKind::CactusHit: add("cactus_hits", n); break;
            case EventKind::CactusSoftHit: add("cactus_soft_hits", n); break;
            case EventKind::CactusMissionCry: add("mission_cries", n); break;
            case EventKind::ChollaHit:
            case EventKind::ChollaWeakHit: add("cholla_contacts", n); break;
            case EventKind::ChollaTick:
            case EventKind::ChollaTickCry: add("cholla_ticks", n); break;
            // A trip is also an evaluation, so trip_evaluations counts successes and failed rolls
            // alike. For example, 2 trips and 5 TripRollFailed events give trips 2 and evaluations
            // 7.
            case EventKind::Trip:
                add("trips", n);
                add("trip_evaluations", n);
                break;
            case EventKind::TripRollFailed: add("trip_evaluations", n); break;
            // Every horse cactus or cholla hit also counts as an agitation, on top of explicit
            // HorseAgitated events.
            case EventKind::HorseCactusHit:
            case EventKind::HorseCactusSoftHit:
                add("horse_cactus_hits", n);
                add("horse_agitations", n);
                break;
            case EventKind::HorseAgitated: add("horse_agitations", n); break;
            case EventKind::HorseChollaHit:
                add("horse_cholla_hits", n);
                add("horse_agitations", n);
                break;
            default: break;
        }
        // Cries and vitals are added for every event, including kinds the switch ignores. Losses
        // arrive as negative deltas, hence the negation: a health change of -37 adds 37 to
        // health_lost, and a gain would subtract.
        add("pain_cries", e.cries);
        add("health_lost", static_cast<double>(-e.health));
        add("stamina_drained", -e.stamina);
        add("dead_eye_drained", -e.deadEye);
        add("horse_health_lost", static_cast<double>(-e.horseHealth));
        add("horse_stamina_drained", -e.horseStamina);
        // Milliseconds become seconds, so 1500 ms adds 1.5.
        add("held_seconds", static_cast<double>(e.heldMs) / 1000.0);
        add("cool_down_seconds", static_cast<double>(e.coolDownMs) / 1000.0);
    }
    // Trips are read only after every event has been added. For example, 6 trips over 90 s give 6
    // * 60 / 90 = 4.00 per minute. A zero or negative duration gives 0 instead of dividing.
    double trips = 0.0;
    for (const Figure& figure : summary) {
        if (figure.key == "trips") trips = figure.value;
    }
    add("trips_per_minute", seconds > 0.0 ? trips * 60.0 / seconds : 0.0);
    // End-state figures come once from the final world, not from events. died is 1 or 0, so its
    // mean over many runs is the fraction of runs that died.
    add("final_health", finalWorld.character.vitals.health);
    add("died", finalWorld.playerDead ? 1.0 : 0.0);
    add("horse_final_health", finalWorld.horse.vitals.health);
    return summary;
}

}  // namespace thornbrake::cli
