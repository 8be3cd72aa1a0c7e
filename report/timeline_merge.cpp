#include "report/timeline_merge.h"

#include <algorithm>
#include <array>
#include <optional>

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
    return line.kind == next.kind && next.kind != ReactionKind::Trip && line.onBody == next.onBody &&
           SamePlant(line, next) &&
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
    line.cutShort = next.cutShort;
    line.ticksLeft = next.ticksLeft;
}

bool Joins(const MissedLine& line, const MissedContact& next) {
    const MissedContact& first = line.first();
    if (first.who != next.who || first.reason != next.reason) return false;
    // No reaction came between (BuildTimeline closes the line), so the
    // plugin waited all along: the same wait.
    if (next.reason == MissReason::Waiting) return first.waitingFor == next.waitingFor;
    return next.startMs - line.endMs <= kMergeGapMs;
}

void Fold(MissedLine& line, const MissedContact& next) {
    line.plants.push_back(next);
    line.endMs = std::max(line.endMs, next.endMs);
}

// At the same start: reactions, then the world's events, then missed
// plants (a reaction starts the wait a plant is missed in).
int RankOf(const TimelineLine& line) {
    if (std::holds_alternative<Reaction>(line)) return 0;
    if (std::holds_alternative<scenario::WorldEvent>(line)) return 1;
    return 2;
}

}  // namespace

std::int64_t StartMsOf(const TimelineLine& line) {
    if (const auto* reaction = std::get_if<Reaction>(&line)) return reaction->startMs;
    if (const auto* missed = std::get_if<MissedLine>(&line)) return missed->startMs;
    return std::get<scenario::WorldEvent>(line).timeUs / 1000;
}

std::vector<TimelineLine> BuildTimeline(const std::vector<Reaction>& reactions,
                                        const std::vector<scenario::WorldEvent>& worldEvents,
                                        const std::vector<MissedContact>& missed) {
    std::vector<TimelineLine> lines;
    lines.reserve(reactions.size() + missed.size() + worldEvents.size());
    // Per actor, the missed-plant line the next missed plant may still join.
    std::array<std::optional<std::size_t>, 3> openMissed;
    auto openOf = [&openMissed](Who who) -> std::optional<std::size_t>& {
        return openMissed[static_cast<std::size_t>(who)];
    };

    // Folding looks back over a few recent reaction lines (missed plants'
    // lines are not in the way), so that the horse's reactions between the
    // rider's lingering ticks do not break the ticks' line, nor cry-only
    // ticks a run of cries in a mission.
    constexpr std::size_t kLookBack = 8;
    auto placeReaction = [&](const Reaction& reaction) {
        Reaction* target = nullptr;
        std::size_t looked = 0;
        for (auto line = lines.rbegin(); line != lines.rend() && looked < kLookBack; ++line) {
            auto* it = std::get_if<Reaction>(&*line);
            if (it == nullptr) continue;
            ++looked;
            if (Joins(*it, reaction)) {
                target = it;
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
            lines.emplace_back(reaction);
        }
        // A reaction means the plugin probed: every wait before it is over,
        // and its actor's run of missed plants is broken.
        for (std::optional<std::size_t>& open : openMissed) {
            if (open && std::get<MissedLine>(lines[*open]).first().reason == MissReason::Waiting) open.reset();
        }
        openOf(WhoOf(reaction.kind)).reset();
    };
    auto placeMissed = [&](const MissedContact& m) {
        std::optional<std::size_t>& open = openOf(m.who);
        if (open && Joins(std::get<MissedLine>(lines[*open]), m)) {
            Fold(std::get<MissedLine>(lines[*open]), m);
            return;
        }
        lines.emplace_back(MissedLine(m));
        open = lines.size() - 1;
    };

    // Both in time order; a reaction goes first at the same start.
    auto r = reactions.begin();
    auto m = missed.begin();
    while (r != reactions.end() || m != missed.end()) {
        if (m == missed.end() || (r != reactions.end() && r->startMs <= m->startMs)) {
            placeReaction(*r++);
        } else {
            placeMissed(*m++);
        }
    }

    lines.insert(lines.end(), worldEvents.begin(), worldEvents.end());
    std::stable_sort(lines.begin(), lines.end(), [](const TimelineLine& a, const TimelineLine& b) {
        const std::int64_t startA = StartMsOf(a), startB = StartMsOf(b);
        return startA != startB ? startA < startB : RankOf(a) < RankOf(b);
    });
    return lines;
}

}  // namespace thornbrake::report
