/*
 * Rebuilds the plugin's reactions from the host calls the simulation records: each Write sees one
 * CallRecord, in call order, and runs of effect calls become TimelineEvents. Effect calls open an
 * event if none is open and add to it; query calls close the open one, and a zero-millisecond wait
 * closes it and counts a pass. Snapshot calls only store the latest speeds, health, probes and
 * random rolls that Close reads to classify the event. Vitals deltas are measured against the
 * world state last read, so Resync is needed after any change made outside these calls, and Finish
 * closes the last open event.
 */
#include "event_collector.h"

#include <bit>
#include <limits>

#include "hazards/cholla.h"
#include "hazards/model_catalogue.h"
#include "sim/scenario/plant_names.h"

namespace thornbrake::cli {
namespace {

using sim::CallKind;
using sim::CallRecord;
using sim::OpCode;

// These keep the low 32 bits of the stored value; a float is the bit pattern of those bits, not a
// numeric conversion.
std::int32_t Int(const CallRecord& r, std::size_t i) { return static_cast<std::int32_t>(r.args[i]); }
float Float(const CallRecord& r, std::size_t i) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(r.args[i]));
}
// Any nonzero low 32 bits count as true.
bool ResultTrue(const CallRecord& r) { return static_cast<std::uint32_t>(r.result[0]) != 0; }
std::int32_t ResultInt(const CallRecord& r) { return static_cast<std::int32_t>(r.result[0]); }
float ResultFloat(const CallRecord& r) { return std::bit_cast<float>(static_cast<std::uint32_t>(r.result[0])); }

// The mount probes (cactus and cholla) are the only ones of radius 0.7; the
// veto query shares the radius but is another operation.
constexpr float kMountRadius = 0.7f;

// Speed bands of the bush trip, as the plugin compares them.
constexpr float kUpperBandMin = 5.27f;
// Both ends are inside the upper band: 5.27 and 8.33 are upper, 8.34 is not.
constexpr float kUpperBandMax = 8.33f;

// Finds the model's bush group in kBushGroups by name; speeds in the upper band use that group's
// threshold, any other speed the lower band's, which ignores the group, and a model whose group
// matches none gives 0.
std::int32_t TripThreshold(std::uint32_t model, float speed, std::int32_t tripChance) {
    const scenario::PlantInfo info = scenario::InfoOfModel(model);
    for (const BushGroup& group : kBushGroups) {
        if (group.name != info.bushGroup) continue;
        if (speed >= kUpperBandMin && speed <= kUpperBandMax) return UpperBandThreshold(group, tripChance);
        return LowerBandThreshold(tripChance);
    }
    return 0;
}

}  // namespace

EventCollector::EventCollector(const sim::WorldState& world, const Settings& settings)
    : world_(world), settings_(settings) {
    events_.reserve(256);
    rolls_.reserve(10);
    // The first effect's deltas are measured from the world as it was here.
    last_ = Read();
}

EventCollector::Values EventCollector::Read() const {
    return {world_.character.vitals.health, world_.character.vitals.stamina, world_.character.vitals.deadEye,
            world_.horse.vitals.health, world_.horse.vitals.stamina};
}

void EventCollector::Resync() { last_ = Read(); }

// Health is widened to 64 bits before subtracting, and the other values go through double; with no
// event open, the values are still reread, so changes made then are dropped.
void EventCollector::TakeDeltas() {
    const Values now = Read();
    if (pending_.open) {
        pending_.health += static_cast<std::int64_t>(now.health) - last_.health;
        pending_.stamina += static_cast<double>(now.stamina) - last_.stamina;
        pending_.deadEye += static_cast<double>(now.deadEye) - last_.deadEye;
        pending_.horseHealth += static_cast<std::int64_t>(now.horseHealth) - last_.horseHealth;
        pending_.horseStamina += static_cast<double>(now.horseStamina) - last_.horseStamina;
        pending_.after = now;
    }
    last_ = now;
}

// A second Open leaves the open event as it is, so its start time and byWait flag come from its
// first call; after starts at the current values for an event that gets no effect.
void EventCollector::Open(std::int64_t tMs, bool byWait) {
    if (pending_.open) return;
    pending_ = Pending{};
    pending_.open = true;
    pending_.after = Read();
    pending_.byWait = byWait;
    pending_.startMs = tMs;
    pending_.endMs = tMs;
}

void EventCollector::Write(const CallRecord& record) {
    ++seq_;
    if (record.kind == CallKind::Wait) {
        // The milliseconds are the low 32 bits read unsigned, so a wait is never negative.
        const auto ms = static_cast<std::int64_t>(static_cast<std::uint32_t>(record.args[0]));
        if (ms == 0) {
            Close();
            ++passes_;
            return;
        }
        // The only wait that comes before any effect is the bush evaluation's.
        if (!pending_.open) Open(record.tMs, true);
        pending_.heldMs += ms;
        // Wait time after the trip effect counts both as held time and as cool-down.
        if (pending_.trip) pending_.coolDownMs += ms;
        // A 500 ms wait at 1000 ms moves the end to 1500 ms.
        pending_.endMs = record.tMs + ms;
        return;
    }
    if (record.kind != CallKind::Operation || record.op == nullptr) return;

    const std::int32_t character = world_.character.handle;
    switch (record.op->code) {
        // The snapshot.
        case OpCode::GetEntitySpeed:
            (Int(record, 0) == character ? characterSpeed_ : mountSpeed_) = ResultFloat(record);
            return;
        case OpCode::GetEntityHealth:
            if (Int(record, 0) == character) snapshotHealth_ = ResultInt(record);
            return;
        case OpCode::RandomIntInRange: {
            const std::int32_t value = ResultInt(record);
            // A 1 to 100 roll is the trip roll; rolls over any other range are kept up to the
            // first ten, later ones dropped.
            if (Int(record, 0) == 1 && Int(record, 1) == 100) {
                tripRoll_ = value;
            } else if (rolls_.size() < 10) {
                rolls_.push_back(value);
            }
            return;
        }
        case OpCode::GetPlayerCharacter:
        case OpCode::GetPlayerIndex:
        case OpCode::GetMount:
        case OpCode::GetEntityPosition:
        case OpCode::GetCharacterStamina:
            return;

        // Questions: the reaction before them is over.
        case OpCode::IsModelNear:
            // Closing before the hit is stored keeps the closed reaction tied to the probe it
            // followed; a probe that found nothing leaves the last hit in place.
            Close();
            if (ResultTrue(record)) {
                // The model is argument 4 and the position arguments 0 to 2; the radius, argument
                // 3, alone tells a mount probe from a foot probe.
                Probe probe{static_cast<std::uint32_t>(record.args[4]), Float(record, 0), Float(record, 1),
                            Float(record, 2), seq_};
                (Float(record, 3) == kMountRadius ? mountProbe_ : footProbe_) = probe;
            }
            return;
        case OpCode::IsPlayerDead:
            Close();
            // An on-foot reaction after this, with no newer foot probe hit, is classed as a cholla
            // tick in Close.
            lingerSeq_ = seq_;
            return;
        case OpCode::ModelVetoQuery:
        case OpCode::IsCharacterOnMount:
        case OpCode::MissionQueryA:
        case OpCode::MissionQueryB:
        case OpCode::IsPlayerControlOn:
            Close();
            return;

        // Effects.
        case OpCode::ClearMood:
            // The closing step of a mounted reaction that did nothing else.
            if (pending_.open) pending_.endMs = record.tMs;
            return;
        case OpCode::PlayPain:
            Open(record.tMs, false);
            ++pending_.cries;
            // Effects break rather than return, so the end time and deltas below are taken for
            // each of them.
            break;
        case OpCode::ApplyDamageToCharacter:
            Open(record.tMs, false);
            if (Int(record, 0) == character) {
                pending_.damageOnCharacter = true;
            } else {
                pending_.damageOnHorse = true;
                pending_.onHorse = true;
            }
            // The damage asked adds up over every ApplyDamage call, on the character or the horse
            // alike.
            pending_.asked += Int(record, 1);
            break;
        case OpCode::ChangeCharacterStamina:
            Open(record.tMs, false);
            if (Int(record, 0) != character) pending_.onHorse = true;
            break;
        case OpCode::ChangeDeadEye:
            Open(record.tMs, false);
            break;
        case OpCode::SetCoreValue:
            Open(record.tMs, false);
            pending_.core = true;
            break;
        case OpCode::SetMood:
            Open(record.tMs, false);
            pending_.onHorse = true;
            break;
        case OpCode::MountHurtResponse:
            Open(record.tMs, false);
            pending_.onHorse = true;
            // Only the last hurt flag counts; 0 later makes a horse cactus hit a soft one.
            pending_.hurtFlag = Int(record, 1);
            break;
        case OpCode::MountFinalResponse:
            Open(record.tMs, false);
            pending_.onHorse = true;
            pending_.final = true;
            break;
        case OpCode::TripCharacter:
            Open(record.tMs, false);
            pending_.trip = true;
            break;
    }
    // max keeps a wait's later end time when an effect comes before that wait has run out.
    pending_.endMs = std::max(pending_.endMs, record.tMs);
    TakeDeltas();
}

// Picks the plant of the probed model nearest the probe point by squared 3D distance, but keeps
// only its x and y; with no such plant, hasPlant is left unset.
void EventCollector::Locate(TimelineEvent& event, const Probe& probe) const {
    event.model = probe.model;
    double best = std::numeric_limits<double>::max();
    for (const sim::Plant& plant : world_.plants) {
        if (plant.model != probe.model) continue;
        const double dx = plant.position.x - probe.x;
        const double dy = plant.position.y - probe.y;
        const double dz = plant.position.z - probe.z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < best) {
            best = d;
            event.hasPlant = true;
            event.plantX = plant.position.x;
            event.plantY = plant.position.y;
        }
    }
}

void EventCollector::Close() {
    if (!pending_.open) return;
    const Pending p = pending_;
    pending_.open = false;

    TimelineEvent e;
    e.startMs = p.startMs;
    e.endMs = p.endMs;
    e.cries = p.cries;
    e.health = p.health;
    e.stamina = p.stamina;
    e.deadEye = p.deadEye;
    e.horseHealth = p.horseHealth;
    e.horseStamina = p.horseStamina;
    e.damageAsked = p.asked;
    e.heldMs = p.heldMs;
    e.coolDownMs = p.coolDownMs;
    e.healthAfter = p.after.health;
    e.staminaAfter = p.after.stamina;
    e.deadEyeAfter = p.after.deadEye;
    e.horseHealthAfter = p.after.horseHealth;
    e.horseStaminaAfter = p.after.horseStamina;

    // seq_ counts every call, so this compares call order: the death check came after the last
    // foot probe that hit.
    const bool lingering = !p.onHorse && lingerSeq_ > footProbe_.seq;
    // The classes are tried in order (trip or wait-opened, lingering, horse, foot), and the first
    // that fits wins.
    if (p.byWait || p.trip) {
        e.kind = p.trip ? EventKind::Trip : EventKind::TripRollFailed;
        e.speed = characterSpeed_;
        Locate(e, footProbe_);
        e.tripRoll = tripRoll_;
        e.tripThreshold = TripThreshold(footProbe_.model, characterSpeed_, settings_.TripChance);
    } else if (lingering) {
        e.kind = p.core ? EventKind::ChollaTick : EventKind::ChollaTickCry;
        e.speed = characterSpeed_;
        // The tick count is read from the global cholla state when the event closes.
        e.tickCount = gChollaState.TickCount;
        e.tickLimit = settings_.CactusChollaEffectDuration;
    } else if (p.onHorse) {
        e.speed = mountSpeed_;
        Locate(e, mountProbe_);
        // On the horse a cholla probe decides first; otherwise no damage on the horse means only
        // agitation, and hurt flag 0 a soft hit.
        if (scenario::InfoOfModel(mountProbe_.model).kind == scenario::PlantKind::Cholla) {
            e.kind = EventKind::HorseChollaHit;
        } else if (!p.damageOnHorse) {
            e.kind = EventKind::HorseAgitated;
        } else if (p.hurtFlag == 0) {
            e.kind = EventKind::HorseCactusSoftHit;
        } else {
            e.kind = EventKind::HorseCactusHit;
        }
    } else {
        e.speed = characterSpeed_;
        Locate(e, footProbe_);
        if (scenario::InfoOfModel(footProbe_.model).kind == scenario::PlantKind::Cholla) {
            // With CactusLethal off, snapshot health of 136 or less gives a weak hit, which is
            // never armed: 136 is weak, 137 is not.
            const bool weak = !settings_.CactusLethal && snapshotHealth_ <= 136;
            e.kind = weak ? EventKind::ChollaWeakHit : EventKind::ChollaHit;
            e.armed = !weak && settings_.CactusChollaEffect;
            e.tickLimit = settings_.CactusChollaEffectDuration;
        } else if (p.heldMs > 0) {
            e.kind = EventKind::CactusHit;
        } else if (p.damageOnCharacter) {
            e.kind = EventKind::CactusSoftHit;
        } else {
            e.kind = EventKind::CactusMissionCry;
        }
    }
    events_.push_back(e);
}

// The last reaction has no later query to close it, so this closes it.
void EventCollector::Finish() { Close(); }

}  // namespace thornbrake::cli
