// The timeline as people read it: runs of the same reaction to the same plant
// in quick succession (standing in a cactus, lingering ticks, failed trip
// rolls while crossing a bush) folded into one line, so are the plants passed
// untouched during one wait or in one stretch out of band, and the world's
// own events put in between.
#pragma once

#include <vector>

#include "report/run_report.h"

namespace thornbrake::report {

// Reactions closer than this to the previous one of the same kind and plant
// join its line; so do plants missed out of band for the same reason.
inline constexpr std::int64_t kMergeGapMs = 1500;

// A reaction's fold reaches back over lines of the other actor, and over
// lines of the same actor only when neither changes a vital: a line's vitals
// before and after are then its own, and an actor's lines chain up. Missed
// plants fold in the same pass, in time order with the reactions: an actor's
// plants during one wait (no reaction between) or out of band for one reason
// (no line of that actor between, each within kMergeGapMs of the last).
std::vector<TimelineLine> BuildTimeline(const std::vector<Reaction>& reactions,
                                        const std::vector<scenario::WorldEvent>& worldEvents,
                                        const std::vector<MissedContact>& missed);

}  // namespace thornbrake::report
