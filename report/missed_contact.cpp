/*
 * Maps each reaction kind to the wait it holds the plugin with, and maps both reason enums to the
 * keys the JSON report uses. Each switch names every enumerator, so the return after it is reached
 * only by a value outside them.
 */
#include "report/missed_contact.h"

namespace thornbrake::report {

WaitReason WaitReasonOf(ReactionKind kind) {
    switch (kind) {
        case ReactionKind::TripRollFailed: return WaitReason::TripEvaluation;
        case ReactionKind::Trip: return WaitReason::TripCoolDown;
        case ReactionKind::ChollaHit:
        case ReactionKind::ChollaWeakHit: return WaitReason::ChollaHit;
        case ReactionKind::ChollaTick:
        case ReactionKind::ChollaTickCry: return WaitReason::ChollaTick;
        case ReactionKind::HorseCactusHit:
        case ReactionKind::HorseCactusSoftHit:
        case ReactionKind::HorseAgitated: return WaitReason::HorseCactus;
        case ReactionKind::HorseChollaHit: return WaitReason::HorseCholla;
        case ReactionKind::CactusHit:
        case ReactionKind::CactusSoftHit:
        // Soft hits and mission cries never wait, so they fall through to the cactus hit's reason
        // below.
        case ReactionKind::CactusMissionCry: break;
    }
    return WaitReason::CactusHit;
}

// These strings are the keys written to JSON, so changing one changes the report's format.
std::string_view KeyOf(MissReason reason) {
    switch (reason) {
        case MissReason::Waiting: return "waiting";
        case MissReason::TooFast: return "too_fast";
        case MissReason::NoTripBand: return "no_trip_band";
    }
    return "unknown";
}

std::string_view KeyOf(WaitReason reason) {
    switch (reason) {
        case WaitReason::TripEvaluation: return "trip_evaluation";
        case WaitReason::TripCoolDown: return "trip_cool_down";
        case WaitReason::CactusHit: return "cactus_hit";
        case WaitReason::ChollaHit: return "cholla_hit";
        case WaitReason::ChollaTick: return "cholla_tick";
        case WaitReason::HorseCactus: return "horse_cactus";
        case WaitReason::HorseCholla: return "horse_cholla";
    }
    return "unknown";
}

}  // namespace thornbrake::report
