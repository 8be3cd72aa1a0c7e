#include "report/missed_contact_watch.h"

#include <algorithm>
#include <cmath>

#include "hazards/bands.h"
#include "hazards/model_catalogue.h"
#include "sim/plant_index.h"
#include "sim/scenario/plant_names.h"

namespace thornbrake::report {
namespace {

using scenario::PlantKind;

float BushRadiusOf(std::uint32_t model) {
    const char group = scenario::InfoOfModel(model).bushGroup;
    for (const BushGroup& g : kBushGroups) {
        if (g.name == group) return g.radius;
    }
    return 0.0f;
}

// The radius of the probe the plugin asks for a plant of `kind` around
// whoever would react to it; nullopt when no probe of it can make them react.
std::optional<float> ReachOf(PlantKind kind, Who who, float bushRadius) {
    const bool ridden = who == Who::Horse;
    switch (kind) {
        case PlantKind::Cactus: return ridden ? kHorseProbeRadius : kCactusCharacterRadius;
        case PlantKind::Cholla: return ridden ? kHorseProbeRadius : kChollaCharacterRadius;
        case PlantKind::Bush:
            if (ridden) return std::nullopt;
            return bushRadius;
        case PlantKind::Unknown: break;
    }
    return std::nullopt;
}

// Whether the plant's reaction has a band at this speed (and, for a bush,
// stamina); otherwise why not.
std::optional<MissReason> OutOfBand(PlantKind kind, Who who, float speed, float stamina) {
    const bool ridden = who == Who::Horse;
    switch (kind) {
        case PlantKind::Cactus:
            if ((ridden ? MountedBandOf(speed) : OnFootBandOf(speed)) == CactusBand::None) return MissReason::TooFast;
            return std::nullopt;
        case PlantKind::Cholla:
            if (!(ridden ? ChollaActsMountedAt(speed) : ChollaActsOnFootAt(speed))) return MissReason::TooFast;
            return std::nullopt;
        case PlantKind::Bush:
            if (BushBandOf(speed, stamina) != BushBand::None) return std::nullopt;
            return speed > kOnFootTopSpeed ? MissReason::TooFast : MissReason::NoTripBand;
        case PlantKind::Unknown: break;
    }
    return std::nullopt;
}

// The bush scan's gate, asked afresh before every group.
bool BushGateOpen(const sim::WorldState& world, bool bushesInMissions) {
    if ((world.missionA || world.missionB) && !bushesInMissions) return false;
    return !world.character.onMount && world.playerControlOn;
}

float WidestReach() {
    float widest = std::max({kCactusCharacterRadius, kChollaCharacterRadius, kHorseProbeRadius, kVetoRadius});
    for (const BushGroup& group : kBushGroups) widest = std::max(widest, group.radius);
    return widest;
}

}  // namespace

MissedContactWatch::MissedContactWatch(const Settings& settings)
    : bushesInMissions_(settings.ToggleBushInMission), window_(WidestReach()) {}

void MissedContactWatch::RebuildIfStale(const sim::WorldState& world) {
    if (built_ && builtCount_ == world.plants.size() && builtRevision_ == world.plantsRevision) return;
    // Other plants: the pass-bys of the old ones end here.
    for (const std::size_t i : open_) Close(passBys_[i]);
    open_.clear();
    entries_.clear();
    for (const sim::Plant& plant : world.plants) {
        const scenario::PlantKind kind = scenario::InfoOfModel(plant.model).kind;
        const sim::Vec3& p = plant.position;
        // Nothing is within reach of a NaN coordinate, and NaN would break the order.
        if (kind == PlantKind::Unknown || std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) continue;
        entries_.push_back({p, plant.model, kind, kind == PlantKind::Bush ? BushRadiusOf(plant.model) : 0.0f,
                            plant.vetoed});
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at.x < b.at.x; });
    passBys_.assign(entries_.size(), PassBy{});
    builtCount_ = world.plants.size();
    builtRevision_ = world.plantsRevision;
    built_ = true;
}

// The veto query: any vetoed plant of the model within kVetoRadius of the
// character, wherever the horse is.
bool MissedContactWatch::VetoCovers(std::uint32_t model, const sim::Vec3& character) const {
    for (auto it = FirstFrom(character.x); it != entries_.end() && it->at.x <= character.x + window_ + Margin(); ++it) {
        if (it->vetoed && it->model == model &&
            sim::WithinRadius(it->at, character.x, character.y, character.z, kVetoRadius)) {
            return true;
        }
    }
    return false;
}

// The x window only narrows a search; WithinRadius decides. Its margin keeps
// rounding at the window's edge from dropping a plant.
double MissedContactWatch::Margin() const { return window_ * 1e-6 + 1e-6; }

std::vector<MissedContactWatch::Entry>::const_iterator MissedContactWatch::FirstFrom(float x) const {
    const double from = x - window_ - Margin();
    return std::lower_bound(entries_.begin(), entries_.end(), from, [](const Entry& e, double v) { return e.at.x < v; });
}

void MissedContactWatch::Observe(const sim::WorldState& world, std::int64_t nowUs, std::optional<WaitReason> waiting) {
    RebuildIfStale(world);
    ++frame_;
    const std::int64_t nowMs = nowUs / 1000;
    const Who who = world.character.onMount ? Who::Horse : Who::Character;
    const sim::Vec3& at = who == Who::Horse ? world.horse.position : world.character.position;
    const float speed = who == Who::Horse ? world.horse.speed : world.character.speed;
    const float stamina = world.character.vitals.stamina;
    const bool bushGate = BushGateOpen(world, bushesInMissions_);

    const double toX = at.x + window_ + Margin();
    for (auto it = FirstFrom(at.x); it != entries_.end() && it->at.x <= toX; ++it) {
        const Entry& e = *it;
        const std::optional<float> reach = ReachOf(e.kind, who, e.bushRadius);
        if (!reach || (e.kind == PlantKind::Bush && !bushGate)) continue;
        if (!sim::WithinRadius(e.at, at.x, at.y, at.z, *reach)) continue;
        if (e.kind == PlantKind::Cactus && VetoCovers(e.model, world.character.position)) continue;

        const auto index = static_cast<std::size_t>(it - entries_.cbegin());
        PassBy& passBy = passBys_[index];
        // Mounting or dismounting in reach starts another pass-by.
        const bool listed = passBy.open;
        if (listed && passBy.who != who) Close(passBy);
        if (!passBy.open) {
            passBy = PassBy{};
            passBy.open = true;
            passBy.who = who;
            passBy.startMs = nowMs;
            if (!listed) open_.push_back(index);
        }
        passBy.lastFrame = frame_;
        passBy.endMs = nowMs;

        MissedContact line;
        line.who = who;
        line.model = e.model;
        line.plantX = e.at.x;
        line.plantY = e.at.y;
        line.startMs = nowMs;
        line.x = at.x;
        line.y = at.y;
        line.speed = speed;
        line.stamina = stamina;
        if (waiting) {
            line.reason = MissReason::Waiting;
            line.waitingFor = *waiting;
            if (!passBy.waiting) passBy.waiting = line;
        } else if (const std::optional<MissReason> why = OutOfBand(e.kind, who, speed, stamina)) {
            line.reason = *why;
            if (!passBy.outOfBand) passBy.outOfBand = line;
        } else {
            passBy.seen = true;
        }
    }

    // A pass-by ends on the first frame its plant is out of reach.
    std::erase_if(open_, [&](std::size_t i) {
        PassBy& passBy = passBys_[i];
        if (passBy.lastFrame == frame_) return false;
        Close(passBy);
        return true;
    });
}

void MissedContactWatch::Close(PassBy& passBy) {
    if (!passBy.open) return;
    passBy.open = false;
    if (passBy.seen) return;
    const std::optional<MissedContact>& why = passBy.outOfBand ? passBy.outOfBand : passBy.waiting;
    if (!why) return;
    MissedContact line = *why;
    // The pass-by as a whole: from its first frame in reach to its last.
    line.startMs = passBy.startMs;
    line.endMs = passBy.endMs;
    missed_.push_back(line);
}

void MissedContactWatch::Finish() {
    for (const std::size_t i : open_) Close(passBys_[i]);
    open_.clear();
    std::stable_sort(missed_.begin(), missed_.end(),
                     [](const MissedContact& a, const MissedContact& b) { return a.startMs < b.startMs; });
}

}  // namespace thornbrake::report
