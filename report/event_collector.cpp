/*
 * Turns the stream of plugin calls into a list of Reactions. Snapshot calls record who the
 * character and mount are, and their speed, position, health, stamina and random rolls. Probe
 * questions record which plant model was near and where. Each effect call opens a pending
 * reaction, if none is open, and adds the vitals change since the previous call. Waits lengthen a
 * reaction, and a zero wait ends the pass. Other questions close the pending reaction.
 * CloseReaction builds the Reaction from the pending state, the latest snapshot and the probes,
 * with KindOf choosing its kind. Finish closes the last reaction and records how many ticks of a
 * lingering cholla effect were left.
 */
#include "report/event_collector.h"

#include <algorithm>
#include <limits>

#include "hazards/bands.h"
#include "hazards/model_catalogue.h"
#include "sim/float_bits.h"
#include "sim/scenario/plant_names.h"

namespace thornbrake::report {
namespace {

using sim::CallKind;
using sim::CallRecord;
using sim::OpCode;

// Int truncates a stored argument to 32 bits. Float reinterprets those 32 bits as float bits.
std::int32_t Int(const CallRecord& r, std::size_t i) { return static_cast<std::int32_t>(r.args[i]); }
float Float(const CallRecord& r, std::size_t i) {
    return sim::FloatFromBits(static_cast<std::uint32_t>(r.args[i]));
}
bool ResultTrue(const CallRecord& r) { return static_cast<std::uint32_t>(r.result[0]) != 0; }
std::int32_t ResultInt(const CallRecord& r) { return static_cast<std::int32_t>(r.result[0]); }
float ResultFloat(const CallRecord& r, std::size_t i = 0) {
    return sim::FloatFromBits(static_cast<std::uint32_t>(r.result[i]));
}

// The trip threshold the plugin compared the roll with, from the bush's group
// and the band the snapshot put the character in.
std::int32_t ThresholdFor(std::uint32_t model, float speed, float stamina, std::int32_t tripChance) {
    // Returns 0 when the model's bush group matches no entry in kBushGroups.
    const scenario::PlantInfo info = scenario::InfoOfModel(model);
    for (const BushGroup& group : kBushGroups) {
        if (group.name == info.bushGroup) return TripThreshold(group, BushBandOf(speed, stamina), tripChance);
    }
    return 0;
}

void Add(AppliedChange& sum, const AppliedChange& more) {
    sum.health += more.health;
    sum.stamina += more.stamina;
    sum.deadEye += more.deadEye;
}

// Health is widened to 64 bits before subtracting, and stamina and dead eye are compared as
// doubles. For example, health 100 → 75 gives -25.
AppliedChange Difference(const sim::Vitals& now, const sim::Vitals& before) {
    return {static_cast<std::int64_t>(now.health) - before.health,
            static_cast<double>(now.stamina) - static_cast<double>(before.stamina),
            static_cast<double>(now.deadEye) - static_cast<double>(before.deadEye)};
}

}  // namespace

EventCollector::EventCollector(const sim::WorldState& world, const Settings& settings)
    : world_(world),
      lethal_(settings.CactusLethal),
      chollaEffect_(settings.CactusChollaEffect),
      chollaDuration_(settings.CactusChollaEffectDuration),
      tripChance_(settings.TripChance) {
    reactions_.reserve(256);
    rolls_.reserve(10);
    // Taking the vitals now makes the first effect's difference start from the world as it stood
    // at construction.
    last_ = Read();
}

BothVitals EventCollector::Read() const { return {world_.character.vitals, world_.horse.vitals}; }

void EventCollector::Resync() { last_ = Read(); }

// After an effect call: what it changed goes to the open reaction. `last_`
// still holds the vitals from right before the call.
void EventCollector::TakeEffect(bool changesVitals) {
    // `before` is set only at the first effect that changes vitals, and `after` at every one. For
    // example, damage then a stamina change spans from before the damage to after the stamina
    // change. `applied` instead sums the difference for every effect call, flagged or not.
    const BothVitals now = Read();
    if (changesVitals) {
        if (!pending_.changedVitals) pending_.before = last_;
        pending_.changedVitals = true;
        pending_.after = now;
    }
    Add(pending_.character, Difference(now.character, last_.character));
    Add(pending_.horse, Difference(now.horse, last_.horse));
    last_ = now;
}

void EventCollector::Open(std::int64_t tMs, bool byWait) {
    // An open reaction absorbs further effects, so consecutive effect calls form one reaction that
    // keeps its first start time.
    if (pending_.open) return;
    pending_ = Pending{};
    pending_.open = true;
    pending_.before = last_;
    pending_.after = last_;
    pending_.byWait = byWait;
    pending_.startMs = tMs;
    pending_.endMs = tMs;
}

void EventCollector::TakeWait(const CallRecord& record) {
    // The wait length is read as an unsigned 32-bit count of milliseconds.
    const auto ms = static_cast<std::int64_t>(static_cast<std::uint32_t>(record.args[0]));
    // A zero wait ends the pass: it closes the pending reaction, counts a pass, and leaves nothing
    // being waited for.
    if (ms == 0) {
        Close();
        ++passes_;
        waitingFor_.reset();
        return;
    }
    // The only wait that comes before any effect is the bush evaluation's.
    if (!pending_.open) Open(record.tMs, true);
    pending_.heldMs += ms;
    if (pending_.trip) pending_.coolDownMs += ms;
    // The reaction ends when its latest wait does. For example, a 500 ms wait at 1200 ms ends it
    // at 1700.
    pending_.endMs = record.tMs + ms;
    waitingFor_ = WaitReasonOf(KindOf(pending_));
}

void EventCollector::TakeRoll(const CallRecord& record) {
    const std::int32_t value = ResultInt(record);
    // A roll over 1..100 is taken as the trip roll, and only the last such roll is kept. Other
    // rolls are kept up to the first 10, matching the reserve in the constructor.
    if (Int(record, 0) == 1 && Int(record, 1) == 100) {
        tripRoll_ = value;
    } else if (rolls_.size() < 10) {
        rolls_.push_back(value);
    }
}

void EventCollector::Write(const CallRecord& record) {
    // Every call counts, including waits and ignored ones. Probes store this count so KindOf can
    // tell whether the player-dead check came after the last foot probe.
    ++seq_;
    if (record.kind == CallKind::Wait) {
        TakeWait(record);
        return;
    }
    if (record.kind != CallKind::Operation || record.op == nullptr) return;

    switch (record.op->code) {
        // Who is who.
        case OpCode::GetPlayerCharacter: character_ = ResultInt(record); return;
        case OpCode::GetMount: mount_ = ResultInt(record); return;

        // The snapshot.
        case OpCode::GetEntitySpeed:
            (Int(record, 0) == character_ ? characterSpeed_ : mountSpeed_) = ResultFloat(record);
            return;
        case OpCode::GetEntityPosition:
            (Int(record, 0) == character_ ? characterAt_ : mountAt_) =
                sim::Vec3{ResultFloat(record, 0), ResultFloat(record, 1), ResultFloat(record, 2)};
            return;
        case OpCode::GetEntityHealth:
            if (Int(record, 0) == character_) snapshotHealth_ = ResultInt(record);
            return;
        case OpCode::GetCharacterStamina:
            if (Int(record, 0) == character_) characterStamina_ = ResultFloat(record);
            return;
        case OpCode::RandomIntInRange: TakeRoll(record); return;
        case OpCode::GetPlayerIndex:
            return;

        // Questions: the reaction before them is over.
        case OpCode::IsModelNear:
            Close();
            if (ResultTrue(record)) {
                // Arguments 0–2 give the probe position, argument 3 the radius, and argument 4 the
                // model.
                const Probe probe{static_cast<std::uint32_t>(record.args[4]), Float(record, 0), Float(record, 1),
                                  Float(record, 2), seq_};
                // Only the probes around the horse have its radius; the veto
                // query shares it but is another operation.
                (Float(record, 3) == kHorseProbeRadius ? mountProbe_ : footProbe_) = probe;
            }
            return;
        case OpCode::IsPlayerDead:
            // Asked only by the lingering effect, right before a tick; a
            // dead player ends it.
            Close();
            lingerSeq_ = seq_;
            if (ResultTrue(record)) lingering_ = false;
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
            TakeEffect(false);
            break;
        case OpCode::ApplyDamageToCharacter:
            Open(record.tMs, false);
            if (Int(record, 0) == character_) {
                pending_.damageOnCharacter = true;
            } else {
                pending_.damageOnHorse = true;
                pending_.onHorse = true;
            }
            pending_.asked += Int(record, 1);
            TakeEffect(true);
            break;
        case OpCode::ChangeCharacterStamina:
            Open(record.tMs, false);
            if (Int(record, 0) != character_) pending_.onHorse = true;
            TakeEffect(true);
            break;
        case OpCode::ChangeDeadEye:
            Open(record.tMs, false);
            TakeEffect(true);
            break;
        case OpCode::SetCoreValue:
            Open(record.tMs, false);
            pending_.core = true;
            TakeEffect(false);
            break;
        case OpCode::SetMood:
            Open(record.tMs, false);
            pending_.onHorse = true;
            TakeEffect(false);
            break;
        case OpCode::MountHurtResponse:
            Open(record.tMs, false);
            pending_.onHorse = true;
            pending_.hurtFlag = Int(record, 1);
            TakeEffect(false);
            break;
        case OpCode::MountFinalResponse:
            Open(record.tMs, false);
            pending_.onHorse = true;
            TakeEffect(false);
            break;
        case OpCode::TripCharacter:
            Open(record.tMs, false);
            pending_.trip = true;
            TakeEffect(false);
            break;
    }
    // Only effect calls get here, because every other case returns early.
    pending_.endMs = std::max(pending_.endMs, record.tMs);
}

// Picks the nearest plant of the probed model by squared distance, keeping the first of equal
// distances. If no plant has that model, `hasPlant` stays false and the position stays unset.
void EventCollector::Locate(Reaction& reaction, const Probe& probe) const {
    reaction.model = probe.model;
    double best = std::numeric_limits<double>::max();
    for (const sim::Plant& plant : world_.plants) {
        if (plant.model != probe.model) continue;
        const double dx = plant.position.x - probe.x;
        const double dy = plant.position.y - probe.y;
        const double dz = plant.position.z - probe.z;
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < best) {
            best = d;
            reaction.hasPlant = true;
            reaction.plantX = plant.position.x;
            reaction.plantY = plant.position.y;
        }
    }
}

void EventCollector::CloseReaction() {
    // Works from a copy so that `pending_` can be marked closed first.
    const Pending p = pending_;
    pending_.open = false;

    Reaction e;
    e.startMs = p.startMs;
    e.endMs = p.endMs;
    e.cries = p.cries;
    e.damageAsked = p.asked;
    e.heldMs = p.heldMs;
    e.coolDownMs = p.coolDownMs;

    // A reaction involving the horse takes the mount's position, speed, change and vitals; any
    // other takes the character's.
    const sim::Vec3& at = p.onHorse ? mountAt_ : characterAt_;
    e.x = at.x;
    e.y = at.y;
    e.speed = p.onHorse ? mountSpeed_ : characterSpeed_;
    e.applied = p.onHorse ? p.horse : p.character;
    e.touchesVitals = p.changedVitals;
    e.before = p.onHorse ? p.before.horse : p.before.character;
    e.after = p.onHorse ? p.after.horse : p.after.character;
    // Dead before its first call: the plugin acts on a body.
    e.onBody = e.before.health <= 0;

    e.kind = KindOf(p);
    switch (e.kind) {
        case ReactionKind::Trip:
        case ReactionKind::TripRollFailed:
            Locate(e, footProbe_);
            e.tripRoll = tripRoll_;
            // Uses the foot probe's model with the speed and stamina from the latest snapshot.
            e.tripThreshold = ThresholdFor(footProbe_.model, characterSpeed_, characterStamina_, tripChance_);
            break;
        case ReactionKind::ChollaTick:
        case ReactionKind::ChollaTickCry:
            // A tick counts once its wait is over, so it is counted here.
            ++ticks_;
            e.tickCount = ticks_;
            e.tickLimit = chollaDuration_;
            // For example, with a duration of 3, the third tick ends the lingering effect.
            if (ticks_ >= chollaDuration_) lingering_ = false;
            break;
        case ReactionKind::HorseCactusHit:
        case ReactionKind::HorseCactusSoftHit:
        case ReactionKind::HorseAgitated:
        case ReactionKind::HorseChollaHit:
            Locate(e, mountProbe_);
            break;
        case ReactionKind::ChollaHit:
        case ReactionKind::ChollaWeakHit:
            Locate(e, footProbe_);
            // Only a full cholla hit with the effect enabled arms it; that restarts the tick
            // count, and it lingers only if the duration is above 0.
            e.armed = e.kind == ReactionKind::ChollaHit && chollaEffect_;
            e.tickLimit = chollaDuration_;
            if (e.armed) {
                ticks_ = 0;
                lingering_ = chollaDuration_ > 0;
            }
            break;
        case ReactionKind::CactusHit:
        case ReactionKind::CactusSoftHit:
        case ReactionKind::CactusMissionCry:
            Locate(e, footProbe_);
            break;
    }
    reactions_.push_back(e);
}

// What the calls so far say the reaction is; a reaction still open may turn
// out another kind of the same family (a trip evaluation a trip, a horse's
// hit a soft one).
ReactionKind EventCollector::KindOf(const Pending& p) const {
    // A reaction opened by a wait, or one that tripped, belongs to the trip family.
    if (p.byWait || p.trip) return p.trip ? ReactionKind::Trip : ReactionKind::TripRollFailed;
    // A tick is detected when the latest player-dead check came after the last foot probe. For
    // example, a foot probe at seq 10 and a check at seq 14 make a tick. A core change makes it
    // ChollaTick; without one it is ChollaTickCry.
    if (!p.onHorse && lingerSeq_ > footProbe_.seq) {
        return p.core ? ReactionKind::ChollaTick : ReactionKind::ChollaTickCry;
    }
    if (p.onHorse) {
        if (scenario::InfoOfModel(mountProbe_.model).kind == scenario::PlantKind::Cholla) {
            return ReactionKind::HorseChollaHit;
        }
        // Horse reactions in order: a cholla model gives HorseChollaHit, no damage to the horse
        // gives HorseAgitated, and a hurt flag of 0 gives the soft hit.
        if (!p.damageOnHorse) return ReactionKind::HorseAgitated;
        return p.hurtFlag == 0 ? ReactionKind::HorseCactusSoftHit : ReactionKind::HorseCactusHit;
    }
    if (scenario::InfoOfModel(footProbe_.model).kind == scenario::PlantKind::Cholla) {
        return CharacterTakesDamage(lethal_, snapshotHealth_) ? ReactionKind::ChollaHit : ReactionKind::ChollaWeakHit;
    }
    // Any held time makes a full cactus hit; otherwise damage makes a soft hit, and no damage
    // leaves the mission cry.
    if (p.heldMs > 0) return ReactionKind::CactusHit;
    return p.damageOnCharacter ? ReactionKind::CactusSoftHit : ReactionKind::CactusMissionCry;
}

void EventCollector::Finish() {
    Close();
    // Only a lingering effect needs its remainder recorded. The latest tick or armed hit gets it:
    // for example, a duration of 5 after 2 ticks leaves 3.
    if (!lingering_) return;
    for (auto r = reactions_.rbegin(); r != reactions_.rend(); ++r) {
        if (r->kind == ReactionKind::ChollaTick || r->kind == ReactionKind::ChollaTickCry || r->armed) {
            r->ticksLeft = chollaDuration_ - ticks_;
            return;
        }
    }
}

}  // namespace thornbrake::report
