/*
 * Tells which actor each reaction kind acts on, and gives reaction kinds and world-event kinds the
 * short keys that the JSON output uses.
 */
#include "report/timeline_event.h"

namespace thornbrake::report {

using WorldKind = scenario::WorldEvent::Kind;

// Nine kinds act on the character and four on the horse; no reaction kind maps to the world. A
// value outside the enumerators falls through the switch and is treated as the character.
Who WhoOf(ReactionKind kind) {
    switch (kind) {
        case ReactionKind::CactusHit:
        case ReactionKind::CactusSoftHit:
        case ReactionKind::CactusMissionCry:
        case ReactionKind::ChollaHit:
        case ReactionKind::ChollaWeakHit:
        case ReactionKind::ChollaTick:
        case ReactionKind::ChollaTickCry:
        case ReactionKind::Trip:
        case ReactionKind::TripRollFailed:
            return Who::Character;
        case ReactionKind::HorseCactusHit:
        case ReactionKind::HorseCactusSoftHit:
        case ReactionKind::HorseAgitated:
        case ReactionKind::HorseChollaHit:
            return Who::Horse;
    }
    return Who::Character;
}

// Each key is the enumerator's name in lower snake case; a value outside the enumerators gives
// "unknown".
std::string_view KeyOf(ReactionKind kind) {
    switch (kind) {
        case ReactionKind::CactusHit: return "cactus_hit";
        case ReactionKind::CactusSoftHit: return "cactus_soft_hit";
        case ReactionKind::CactusMissionCry: return "cactus_mission_cry";
        case ReactionKind::ChollaHit: return "cholla_hit";
        case ReactionKind::ChollaWeakHit: return "cholla_weak_hit";
        case ReactionKind::ChollaTick: return "cholla_tick";
        case ReactionKind::ChollaTickCry: return "cholla_tick_cry";
        case ReactionKind::Trip: return "trip";
        case ReactionKind::TripRollFailed: return "trip_roll_failed";
        case ReactionKind::HorseCactusHit: return "horse_cactus_hit";
        case ReactionKind::HorseCactusSoftHit: return "horse_cactus_soft_hit";
        case ReactionKind::HorseAgitated: return "horse_agitated";
        case ReactionKind::HorseChollaHit: return "horse_cholla_hit";
    }
    return "unknown";
}

// These keys mostly follow the enumerator names, but TripStunEnded is keyed "back_on_feet";
// changing any key changes the JSON output.
std::string_view KeyOf(WorldKind kind) {
    switch (kind) {
        case WorldKind::Mounted: return "mounted";
        case WorldKind::Dismounted: return "dismounted";
        case WorldKind::MissionStarted: return "mission_started";
        case WorldKind::MissionEnded: return "mission_ended";
        case WorldKind::ControlOff: return "control_off";
        case WorldKind::ControlOn: return "control_on";
        case WorldKind::Died: return "died";
        case WorldKind::HorseDied: return "horse_died";
        case WorldKind::TripStunEnded: return "back_on_feet";
        case WorldKind::RouteFinished: return "route_finished";
    }
    return "unknown";
}

}  // namespace thornbrake::report
