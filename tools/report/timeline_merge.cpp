#include "timeline_merge.h"

#include <algorithm>

namespace thornbrake::report {
namespace {

bool SamePlant(const Reaction& a, const Reaction& b) {
    return a.hasPlant == b.hasPlant && a.model == b.model && a.plantX == b.plantX && a.plantY == b.plantY;
}

// Cactus reactions depend on the speed band: standing in a cactus after
// walking into it starts a new line.
bool BandMatters(ReactionKind kind) {
    return kind == ReactionKind::CactusHit || kind == ReactionKind::CactusSoftHit ||
           kind == ReactionKind::HorseCactusHit || kind == ReactionKind::HorseCactusSoftHit;
}

bool IsTick(ReactionKind kind) { return kind == ReactionKind::ChollaTick || kind == ReactionKind::ChollaTickCry; }

bool Joins(const Reaction& line, const Reaction& next) {
    // A new contact restarts the count: ticks join only in unbroken order.
    if (IsTick(next.kind) && next.tickCount != line.tickCount + 1) return false;
    return line.kind == next.kind && next.kind != ReactionKind::Trip && SamePlant(line, next) &&
           (!BandMatters(next.kind) || line.speed == next.speed) &&
           next.startMs - line.endMs <= kMergeGapMs;
}

void Fold(Reaction& line, const Reaction& next) {
    line.repeats += next.repeats;
    line.endMs = next.endMs;
    line.cries += next.cries;
    line.applied.health += next.applied.health;
    line.applied.stamina += next.applied.stamina;
    line.applied.deadEye += next.applied.deadEye;
    line.damageAsked += next.damageAsked;
    line.heldMs += next.heldMs;
    line.coolDownMs += next.coolDownMs;
    line.after = next.after;
    line.touchesVitals = line.touchesVitals || next.touchesVitals;
    line.tickCount = next.tickCount;
    line.armed = line.armed || next.armed;
}

}  // namespace

std::int64_t StartMsOf(const TimelineLine& line) {
    if (const auto* reaction = std::get_if<Reaction>(&line)) return reaction->startMs;
    return std::get<scenario::WorldEvent>(line).timeUs / 1000;
}

std::vector<TimelineLine> BuildTimeline(const std::vector<Reaction>& reactions,
                                        const std::vector<scenario::WorldEvent>& worldEvents) {
    std::vector<Reaction> lines;
    lines.reserve(reactions.size());
    // Folding looks back over a few recent lines, so that the horse's
    // reactions between the rider's lingering ticks do not break the ticks'
    // line, nor cry-only ticks a run of cries in a mission.
    constexpr std::size_t kLookBack = 8;
    for (const Reaction& reaction : reactions) {
        Reaction* target = nullptr;
        std::size_t looked = 0;
        for (auto it = lines.rbegin(); it != lines.rend() && looked < kLookBack; ++it, ++looked) {
            if (Joins(*it, reaction)) {
                target = &*it;
                break;
            }
            if (it->kind == reaction.kind) break;  // the same kind that cannot join: a new line
            // Reaching over a line of the same actor would mix the two
            // lines' vitals, unless neither changes any.
            if (WhoOf(it->kind) == WhoOf(reaction.kind) && (it->touchesVitals || reaction.touchesVitals)) break;
        }
        if (target != nullptr) {
            Fold(*target, reaction);
        } else {
            lines.push_back(reaction);
        }
    }
    std::vector<TimelineLine> timeline(lines.begin(), lines.end());
    timeline.insert(timeline.end(), worldEvents.begin(), worldEvents.end());
    std::stable_sort(timeline.begin(), timeline.end(), [](const TimelineLine& a, const TimelineLine& b) {
        return StartMsOf(a) < StartMsOf(b);
    });
    return timeline;
}

}  // namespace thornbrake::report
