/*
 * Plays a scenario's script against the simulated world, one frame at a time. The constructor
 * places every plant and turns route steps into legs; SetUp writes the start state, and each
 * Advance runs ApplyScript (missions, lost control, scripted death), then ApplyReactions (death,
 * horse death, trip stun, regeneration), then Walk, which moves the character along the route and
 * through its pauses. The director keeps its own position, speed, mount and step state between
 * frames and copies it into the world at the end of Advance. Changes are reported as recorded
 * events.
 */
#include "sim/scenario/scenario_director.h"

#include <algorithm>
#include <cmath>

#include "sim/scenario/scatter.h"

namespace thornbrake::scenario {
namespace {

sim::Vec3 ToVec(const Point& p) {
    // The world stores single-precision vectors, so the double-precision script positions are
    // narrowed here.
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

double Distance(const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A fraction of 0 gives `from`, 1 gives `to`; Walk passes progress over leg length.
Point Along(const Point& from, const Point& to, double fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction,
            from.z + (to.z - from.z) * fraction};
}

bool AnyContains(const std::vector<Interval>& intervals, double t) {
    return std::any_of(intervals.begin(), intervals.end(),
                       [t](const Interval& interval) { return interval.Contains(t); });
}

// Regeneration only ever raises a value, and leaves it untouched at rate 0,
// so a scenario without regeneration keeps the plugin's amounts exact.
void Regenerate(float& value, float maximum, double rate, double dt) {
    if (rate <= 0.0 || value >= maximum) return;
    value = static_cast<float>(std::min<double>(maximum, value + rate * dt));
}

}  // namespace

ScenarioDirector::ScenarioDirector(const Scenario& scenario, std::uint64_t seed)
    : scenario_(scenario), plants_(AllPlants(scenario, seed)), position_(scenario.character.start) {
    // Each Move starts where the previous Move ended, beginning at the character's start; Mount,
    // Dismount and Pause do not change it.
    Point at = scenario.character.start;
    legs_.reserve(scenario.route.size());
    for (const RouteStep& step : scenario.route) {
        Leg leg;
        if (step.kind == RouteStep::Kind::Move) {
            leg = {at, step.to, Distance(at, step.to)};
            at = step.to;
        }
        // One leg per route step, so legs_[step_] lines up with route[step_]; steps that are not
        // Moves keep a default leg.
        legs_.push_back(leg);
    }
    events_.reserve(64);
}

void ScenarioDirector::SetUp(sim::WorldState& world) const {
    sim::CharacterState& c = world.character;
    c.position = ToVec(scenario_.character.start);
    c.speed = 0.0f;
    c.vitals = scenario_.character.vitals;
    c.max = scenario_.character.max;
    c.onMount = false;

    sim::HorseState& h = world.horse;
    h.position = ToVec(scenario_.horse.start);
    h.speed = 0.0f;
    h.vitals = scenario_.horse.vitals;
    h.max = scenario_.horse.max;

    world.missionA = false;
    world.missionB = false;
    world.playerControlOn = true;
    world.playerDead = false;
    world.plants.clear();
    world.plants.reserve(plants_.size());
    for (const PlacedPlant& plant : plants_) world.AddPlant({plant.model, ToVec(plant.at), plant.vetoed});
    // Called once after the whole batch of plants has been added.
    world.PlantsChanged();
}

void ScenarioDirector::Advance(sim::WorldState& world, std::int64_t nowUs) {
    // A frame time earlier than the last gives dt 0, never negative; from 100000 to 133333 µs dt
    // is 0.033333 s.
    const double dt = static_cast<double>(std::max<std::int64_t>(0, nowUs - lastUs_)) / 1.0e6;
    lastUs_ = std::max(lastUs_, nowUs);
    // Script runs before reactions so a scripted death sets playerDead and is recorded as Died in
    // the same frame; reactions run before Walk so a new trip or death stops the walk this frame.
    ApplyScript(world, static_cast<double>(nowUs) / 1.0e6, nowUs);
    ApplyReactions(world, dt, nowUs);
    Walk(world, dt, nowUs);

    world.character.position = ToVec(position_);
    world.character.speed = speed_;
    world.character.onMount = mounted_;
    // While mounted the horse moves with the character; otherwise it stays where it was left, at
    // speed 0.
    if (mounted_) {
        world.horse.position = ToVec(position_);
        world.horse.speed = speed_;
    } else {
        world.horse.speed = 0.0f;
    }
}

void ScenarioDirector::ApplyScript(sim::WorldState& world, double t, std::int64_t nowUs) {
    bool queryA = false;
    bool queryB = false;
    for (const MissionInterval& mission : scenario_.missions) {
        if (!mission.when.Contains(t)) continue;
        // Overlapping missions are combined, so a query stays true while any active interval sets
        // it.
        queryA = queryA || mission.queryA;
        queryB = queryB || mission.queryB;
    }
    world.missionA = queryA;
    world.missionB = queryB;
    // An event is recorded only when the combined mission state changes, not on every frame inside
    // an interval.
    if ((queryA || queryB) != inMission_) {
        inMission_ = queryA || queryB;
        Record(nowUs, inMission_ ? WorldEvent::Kind::MissionStarted : WorldEvent::Kind::MissionEnded);
    }

    const bool off = AnyContains(scenario_.controlOff, t);
    world.playerControlOn = !off;
    if (off != controlOff_) {
        controlOff_ = off;
        Record(nowUs, off ? WorldEvent::Kind::ControlOff : WorldEvent::Kind::ControlOn);
    }

    // Health is held at 0 on every frame from deathAt until ApplyReactions marks the character
    // dead.
    if (scenario_.deathAt && t >= *scenario_.deathAt && !dead_) {
        world.character.vitals.health = 0;
        world.playerDead = true;
    }
}

void ScenarioDirector::ApplyReactions(sim::WorldState& world, double dt, std::int64_t nowUs) {
    if (!dead_ && (world.playerDead || world.character.vitals.health <= 0)) {
        dead_ = true;
        world.playerDead = true;
        Record(nowUs, WorldEvent::Kind::Died);
    }
    if (!horseDead_ && world.horse.vitals.health <= 0) {
        horseDead_ = true;
        // Only a mounted rider is thrown off and gets HorseDied; a horse dying alone records
        // nothing.
        if (mounted_) {
            mounted_ = false;
            Record(nowUs, WorldEvent::Kind::HorseDied);
        }
    }
    // Trips are compared as a counter, so any change is a new trip, and a trip during a stun
    // restarts the stun.
    if (world.character.trips != tripsSeen_) {
        tripsSeen_ = world.character.trips;
        const std::int64_t trippedAt =
            world.character.trippedAtUs >= 0 ? world.character.trippedAtUs : nowUs;
        // A trip at 2,000,000 µs with tripStun 1.5 gives stunnedUntilUs_ 3,500,000; -1 means no
        // stun.
        stunnedUntilUs_ =
            trippedAt + static_cast<std::int64_t>(scenario_.reactions.tripStun * 1.0e6 + 0.5);
    }
    if (stunnedUntilUs_ >= 0 && nowUs >= stunnedUntilUs_) {
        stunnedUntilUs_ = -1;
        Record(nowUs, WorldEvent::Kind::TripStunEnded);
    }
    // A dead character regenerates nothing; the horse's stamina also stops once the horse is dead.
    if (dead_) return;
    const Reactions& r = scenario_.reactions;
    sim::CharacterState& c = world.character;
    Regenerate(c.vitals.stamina, c.max.stamina, r.staminaRegen, dt);
    Regenerate(c.vitals.deadEye, c.max.deadEye, r.deadEyeRegen, dt);
    if (!horseDead_) {
        Regenerate(world.horse.vitals.stamina, world.horse.max.stamina, r.horseStaminaRegen, dt);
    }
}

void ScenarioDirector::FinishStep() {
    ++step_;
    stepStarted_ = false;
}

void ScenarioDirector::Walk(sim::WorldState& /*world*/, double dt, std::int64_t nowUs) {
    // Death or a running stun freezes the walk without consuming the route, so it resumes from the
    // same point when the stun ends.
    if (dead_ || stunnedUntilUs_ >= 0) {
        speed_ = 0.0f;
        return;
    }
    const std::vector<RouteStep>& route = scenario_.route;
    double remaining = dt;
    while (step_ < route.size()) {
        const RouteStep& step = route[step_];
        // Mount and Dismount take no time; the step is used up even when it does nothing (horse
        // dead, already mounted).
        if (step.kind == RouteStep::Kind::Mount) {
            if (!horseDead_ && !mounted_) {
                mounted_ = true;
                Record(nowUs, WorldEvent::Kind::Mounted);
            }
            FinishStep();
            continue;
        }
        if (step.kind == RouteStep::Kind::Dismount) {
            if (mounted_) {
                mounted_ = false;
                Record(nowUs, WorldEvent::Kind::Dismounted);
            }
            FinishStep();
            continue;
        }
        // Set up once per step, so progress and the pause left carry across frames.
        if (!stepStarted_) {
            stepStarted_ = true;
            arrived_ = step.kind != RouteStep::Kind::Move;
            progress_ = 0.0;
            pauseLeft_ = step.pause;
        }
        if (!arrived_ && legs_[step_].length <= 0.0) {
            // A step that goes nowhere is standing still: no speed, unless
            // the frame already moved along an earlier step.
            arrived_ = true;
            // remaining equals dt only when nothing has moved yet in this frame.
            if (remaining >= dt) speed_ = 0.0f;
        }
        if (!arrived_) {
            const Leg& leg = legs_[step_];
            // The division assumes step.speed above zero. With a leg of 10 m at 2 m/s and 6 m
            // done, need is 2 s; with 1 s left progress becomes 8 and the point is 80% along.
            const double need = (leg.length - progress_) / static_cast<double>(step.speed);
            speed_ = step.speed;
            if (remaining < need) {
                progress_ += static_cast<double>(step.speed) * remaining;
                position_ = Along(leg.from, leg.to, leg.length > 0.0 ? progress_ / leg.length : 1.0);
                return;
            }
            remaining -= need;
            progress_ = leg.length;
            position_ = leg.to;
            arrived_ = true;
        }
        // The frame ended exactly on arrival: the pause stays for the next frame.
        if (remaining <= 0.0) return;
        if (remaining < pauseLeft_) {
            pauseLeft_ -= remaining;
            speed_ = 0.0f;
            return;
        }
        remaining -= pauseLeft_;
        // Speed drops to 0 only when the step really stood still; with no pause the move's speed
        // carries into the next step.
        if (pauseLeft_ > 0.0) speed_ = 0.0f;
        pauseLeft_ = 0.0;
        FinishStep();
    }
    speed_ = 0.0f;
    // RouteFinished is recorded once, and never for a scenario without a route.
    if (!routeDone_ && !route.empty()) {
        routeDone_ = true;
        Record(nowUs, WorldEvent::Kind::RouteFinished);
    }
}

}  // namespace thornbrake::scenario
