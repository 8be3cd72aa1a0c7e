// A plant the route passed within a probe's reach of that the plugin never
// saw in a band: every frame it was in reach, the plugin was either held by
// a wait of its own (no probe is asked while it waits) or moving at a speed
// no band of that plant allows. One per plant per pass-by.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "report/timeline_event.h"

namespace thornbrake::report {

// The reaction whose wait held the plugin.
enum class WaitReason : std::uint8_t {
    TripEvaluation,  // the short wait before a bush's trip roll is compared
    TripCoolDown,    // the waits after a trip
    CactusHit,
    ChollaHit,
    ChollaTick,      // a lingering tick
    HorseCactus,     // the horse's cactus reaction, agitation in a mission included
    HorseCholla,
};

// The wait a reaction of this kind holds the plugin with; kinds that never
// wait (soft hits, mission cries) give the cactus hit's.
WaitReason WaitReasonOf(ReactionKind kind);

enum class MissReason : std::uint8_t {
    Waiting,     // every frame in reach fell in one of the plugin's waits
    TooFast,     // probed above the top speed of the plant's reaction
    NoTripBand,  // a bush probed at a speed and stamina in neither trip band
};

struct MissedContact {
    Who who = Who::Character;     // the character on foot, the horse when ridden
    MissReason reason = MissReason::Waiting;
    WaitReason waitingFor = WaitReason::TripCoolDown;  // for MissReason::Waiting
    std::uint32_t model = 0;
    float plantX = 0.0f;
    float plantY = 0.0f;
    std::int64_t startMs = 0;     // the first frame in reach
    std::int64_t endMs = 0;       // the last frame in reach
    // Whoever passed, at the frame that gives the reason: the first probed
    // one out of band, or else the first one in a wait.
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    float stamina = 0.0f;         // the character's; a bush's band depends on it
};

// One timeline line: missed contacts in a row of one actor for one reason,
// during one wait (no reaction between them), or out of band with no line
// of that actor and at most the timeline's merge gap between them.
struct MissedLine {
    explicit MissedLine(const MissedContact& first) : plants{first}, startMs(first.startMs), endMs(first.endMs) {}
    const MissedContact& first() const { return plants.front(); }

    std::vector<MissedContact> plants;  // in time order, at least one
    std::int64_t startMs = 0;           // the first plant's first frame in reach
    std::int64_t endMs = 0;             // the latest last frame in reach
};

// For JSON: "waiting", "too_fast", "no_trip_band"; "trip_cool_down", ...
std::string_view KeyOf(MissReason reason);
std::string_view KeyOf(WaitReason reason);

}  // namespace thornbrake::report
