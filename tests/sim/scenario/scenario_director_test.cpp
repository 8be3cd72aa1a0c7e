// The director against a plain world, without the host: where the character
// and the horse are and what the world reports at given times.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/scenario/scatter.h"
#include "sim/scenario/scenario_director.h"

namespace thornbrake::scenario {
namespace {

// 10 ms per frame, 100 frames per simulated second.
constexpr std::int64_t kFrameUs = 10'000;

// Moves stay on the ground plane (z is 0). pause is the time spent standing at the waypoint after
// arriving.
RouteStep Move(double x, double y, float speed, double pause = 0.0) {
    RouteStep step;
    step.kind = RouteStep::Kind::Move;
    step.to = {x, y, 0.0};
    step.speed = speed;
    step.pause = pause;
    return step;
}
// Builds steps that carry no target, such as Pause, Mount and Dismount.
RouteStep Step(RouteStep::Kind kind, double pause = 0.0) {
    RouteStep step;
    step.kind = kind;
    step.pause = pause;
    return step;
}

// A scenario and its director, advanced frame by frame like the host does.
class DirectorFixture : public testing::Test {
protected:
    // The director is built from scenario_, so tests set scenario_ before calling Start. SetUp
    // puts the world in its starting state, and Advance at time 0 gives the first frame.
    void Start() {
        director_ = std::make_unique<ScenarioDirector>(scenario_, scenario_.seed);
        director_->SetUp(world_);
        director_->Advance(world_, 0);
    }
    // Seconds are rounded to whole microseconds, e.g. 0.4 → 400000 µs → 40 frames. Advancing then
    // goes in 10 ms steps until nowUs_ reaches the end, so a time that is not a multiple of 10 ms
    // overshoots by less than a frame. Asking for an earlier time does nothing.
    void RunUntil(double seconds) {
        const auto end = static_cast<std::int64_t>(seconds * 1e6 + 0.5);
        while (nowUs_ < end) {
            nowUs_ += kFrameUs;
            director_->Advance(world_, nowUs_);
        }
    }
    // Searches every event the director has recorded so far, not just those from the last frame.
    bool HasEvent(WorldEvent::Kind kind) const {
        for (const WorldEvent& event : director_->events()) {
            if (event.kind == kind) return true;
        }
        return false;
    }

    Scenario scenario_;
    sim::WorldState world_;
    std::unique_ptr<ScenarioDirector> director_;
    std::int64_t nowUs_ = 0;
};

// A step that goes nowhere is standing still: no speed at any frame, and the
// route goes on after its pause.
TEST_F(DirectorFixture, AStepThatGoesNowhereIsStandingStill) {
    // The first step targets (0, 0), where the character must already stand, and pauses 0.5 s
    // there. Walking at 3 m/s follows.
    scenario_.route = {Move(0.0, 0.0, 3.0f, 0.5), Move(3.0, 0.0, 3.0f)};
    Start();
    EXPECT_EQ(world_.character.speed, 0.0f) << "at the first frame";
    RunUntil(0.4);
    EXPECT_EQ(world_.character.speed, 0.0f);
    EXPECT_EQ(world_.character.position.x, 0.0f);
    // By 0.7 s the pause has ended and about 0.2 s of walking has passed.
    RunUntil(0.7);
    EXPECT_EQ(world_.character.speed, 3.0f) << "the next step walks";
    EXPECT_GT(world_.character.position.x, 0.0f);
}

TEST_F(DirectorFixture, ReportsTheStretchSpeedExactlyAndMovesAtIt) {
    // 10.54 m at 5.27 m/s takes exactly 2 s, so at 1 s the character is halfway, at x ≈ 5.27.
    scenario_.route = {Move(10.54, 0.0, 5.27f), Move(10.54, 5.0, 1.0f)};
    Start();
    RunUntil(1.0);
    // An exact float match: the reported speed is the step's own value, not one recomputed from
    // distance over time.
    EXPECT_EQ(world_.character.speed, 5.27f);
    EXPECT_NEAR(world_.character.position.x, 5.27, 1e-4);
    RunUntil(1.99);
    EXPECT_EQ(world_.character.speed, 5.27f);
    // Arrived after 2 s; the next stretch turns north at its own speed.
    RunUntil(3.0);
    EXPECT_EQ(world_.character.speed, 1.0f);
    EXPECT_NEAR(world_.character.position.x, 10.54, 1e-4);
    // At 3 s the character is 1 s into the northward stretch at 1 m/s, so y ≈ 1 and x is
    // unchanged.
    EXPECT_NEAR(world_.character.position.y, 1.0, 1e-4);
}

TEST_F(DirectorFixture, PausesStandStillAtTheWaypoint) {
    // Timeline: 2 m at 2 m/s takes 1 s, then 1.5 s of pause, then the 1 s Pause step, so walking
    // resumes at 3.5 s. At 3.6 s that is 0.1 s × 2 m/s past x = 2, giving 2.2.
    scenario_.route = {Move(2.0, 0.0, 2.0f, 1.5), Step(RouteStep::Kind::Pause, 1.0), Move(4.0, 0.0, 2.0f)};
    Start();
    RunUntil(1.2);
    EXPECT_EQ(world_.character.speed, 0.0f);
    EXPECT_FLOAT_EQ(world_.character.position.x, 2.0f);
    RunUntil(3.4);  // 1 s walking, 1.5 s + 1 s standing
    EXPECT_EQ(world_.character.speed, 0.0f);
    RunUntil(3.6);
    EXPECT_EQ(world_.character.speed, 2.0f);
    EXPECT_NEAR(world_.character.position.x, 2.2, 1e-4);
    // The last waypoint, x = 4, is reached at 4.5 s, well before 10 s, and the route reports
    // RouteFinished.
    RunUntil(10.0);
    EXPECT_EQ(world_.character.speed, 0.0f);
    EXPECT_FLOAT_EQ(world_.character.position.x, 4.0f);
    EXPECT_TRUE(HasEvent(WorldEvent::Kind::RouteFinished));
}

TEST_F(DirectorFixture, TheHorseComesCarriesAndStaysBehind) {
    // The horse starts far from the route, at (50, 50). By 1.5 s it must be at the character's
    // side, so the test does not rely on where it started.
    scenario_.horse.start = {50.0, 50.0, 0.0};
    // Walk 1 s to x = 1, mount, ride 10 m at 10 m/s, dismount, walk 1 m. The checks expect riding
    // under way at 1.5 s and the ride over by 2.5 s, with the horse left at x = 11.
    scenario_.route = {Move(1.0, 0.0, 1.0f), Step(RouteStep::Kind::Mount), Move(11.0, 0.0, 10.0f),
                       Step(RouteStep::Kind::Dismount), Move(12.0, 0.0, 1.0f)};
    Start();
    RunUntil(1.5);
    EXPECT_TRUE(world_.character.onMount);
    EXPECT_EQ(world_.horse.speed, 10.0f);
    EXPECT_EQ(world_.character.speed, 10.0f);
    EXPECT_FLOAT_EQ(world_.horse.position.x, world_.character.position.x);
    EXPECT_FLOAT_EQ(world_.horse.position.y, 0.0f);
    RunUntil(2.5);
    EXPECT_FALSE(world_.character.onMount);
    EXPECT_EQ(world_.horse.speed, 0.0f);
    EXPECT_FLOAT_EQ(world_.horse.position.x, 11.0f);
    EXPECT_GT(world_.character.position.x, 11.0f);
}

TEST_F(DirectorFixture, ATripKnocksTheCharacterDownForTheStun) {
    scenario_.reactions.tripStun = 2.0;
    scenario_.route = {Move(10.0, 0.0, 1.0f)};
    Start();
    RunUntil(1.0);
    // What the world does on TripCharacter.
    world_.character.trips += 1;
    world_.character.trippedAtUs = nowUs_;
    // Stunned from 1 s until 3 s, so at 2.9 s the character is still standing at x ≈ 1.
    RunUntil(2.9);
    EXPECT_EQ(world_.character.speed, 0.0f);
    EXPECT_NEAR(world_.character.position.x, 1.0, 0.02);
    RunUntil(4.0);
    EXPECT_EQ(world_.character.speed, 1.0f);
    // 1 s of walking before the stun and 1 s after it, at 1 m/s, gives x ≈ 2 at 4 s.
    EXPECT_NEAR(world_.character.position.x, 2.0, 0.02);  // two seconds lost
    EXPECT_TRUE(HasEvent(WorldEvent::Kind::TripStunEnded));
}

TEST_F(DirectorFixture, DeathAtATimeStopsEverything) {
    scenario_.deathAt = 2.0;
    scenario_.reactions.staminaRegen = 10.0;
    scenario_.character.vitals.stamina = 10.0f;
    scenario_.route = {Move(10.0, 0.0, 1.0f)};
    Start();
    RunUntil(3.0);
    EXPECT_TRUE(world_.playerDead);
    EXPECT_EQ(world_.character.vitals.health, 0);
    EXPECT_EQ(world_.character.speed, 0.0f);
    EXPECT_NEAR(world_.character.position.x, 2.0, 0.02);
    // Stamina 10 plus 2 s × 10 per second is 30. Regeneration continuing to 3 s would have given
    // 40.
    EXPECT_NEAR(world_.character.vitals.stamina, 30.0f, 0.2f);  // no regeneration once dead
}

TEST_F(DirectorFixture, ADeadHorseThrowsItsRider) {
    scenario_.route = {Step(RouteStep::Kind::Mount), Move(10.0, 0.0, 5.0f)};
    Start();
    RunUntil(0.5);
    ASSERT_TRUE(world_.character.onMount);
    // The test sets the horse's health to zero directly, mid-ride.
    world_.horse.vitals.health = 0;
    RunUntil(1.0);
    EXPECT_FALSE(world_.character.onMount);
    EXPECT_EQ(world_.horse.speed, 0.0f);
    // The rider goes on at the Move step's own speed, 5 m/s, without the horse.
    EXPECT_EQ(world_.character.speed, 5.0f);  // on foot, along the rest of the route
    EXPECT_TRUE(HasEvent(WorldEvent::Kind::HorseDied));
}

TEST_F(DirectorFixture, MissionsAndControlFollowTheirIntervals) {
    // Each mission is an interval followed by the missionA and missionB flags it sets. The first
    // raises A over 1–2 s, the second raises B over 1.5–3 s, and control is off over 2.5–2.7 s.
    scenario_.missions = {{{1.0, 2.0}, true, false}, {{1.5, 3.0}, false, true}};
    scenario_.controlOff = {{2.5, 2.7}};
    Start();
    struct Expect {
        double t;
        bool a;
        bool b;
        bool control;
    };
    // Each sample time falls inside one overlap of the intervals. For example, at 2.6 s A has
    // ended, B is on and control is off.
    for (const Expect& e : {Expect{0.5, false, false, true}, Expect{1.2, true, false, true},
                            Expect{1.7, true, true, true}, Expect{2.6, false, true, false},
                            Expect{3.5, false, false, true}}) {
        RunUntil(e.t);
        EXPECT_EQ(world_.missionA, e.a) << e.t;
        EXPECT_EQ(world_.missionB, e.b) << e.t;
        EXPECT_EQ(world_.playerControlOn, e.control) << e.t;
    }
}

TEST_F(DirectorFixture, RegenerationIsSlowCappedAndOptional) {
    // Stamina 50 plus 10 per second reaches 70 at 2 s. By 10 s the uncapped sum would be 150, so
    // 100 is the cap. deadEye is given no regeneration and stays at 20.
    scenario_.character.vitals.stamina = 50.0f;
    scenario_.character.vitals.deadEye = 20.0f;
    scenario_.reactions.staminaRegen = 10.0;
    Start();
    RunUntil(2.0);
    EXPECT_NEAR(world_.character.vitals.stamina, 70.0f, 0.01f);
    EXPECT_EQ(world_.character.vitals.deadEye, 20.0f);
    RunUntil(10.0);
    EXPECT_EQ(world_.character.vitals.stamina, 100.0f);
}

TEST(Scatter, PlantsComeFromTheSeedAndStayInTheirArea) {
    Scenario scenario;
    Patch rectangle;
    // The circle is a copy of the rectangle, so both have 200 plants of models 1 to 3. Only their
    // areas differ.
    rectangle.count = 200;
    rectangle.models = {1, 2, 3};
    rectangle.area.min = {10.0, -1.0, 0.0};
    rectangle.area.max = {20.0, 1.0, 0.0};
    Patch circle = rectangle;
    circle.area.circle = true;
    circle.area.centre = {-5.0, 5.0, 0.0};
    circle.area.radius = 2.0;
    scenario.patches = {rectangle, circle};

    // The rectangle's plants must come first and the circle's after, which the i < 200 split below
    // relies on.
    const auto plants = AllPlants(scenario, 7);
    ASSERT_EQ(plants.size(), 400u);
    // Indexed by model value 1 to 3, with slot 0 unused.
    int models[4] = {};
    for (std::size_t i = 0; i < plants.size(); ++i) {
        const PlacedPlant& p = plants[i];
        ++models[p.model];
        if (i < 200) {
            // Rectangle bounds are half-open: the minimum is included and the maximum excluded.
            EXPECT_TRUE(p.at.x >= 10.0 && p.at.x < 20.0 && p.at.y >= -1.0 && p.at.y < 1.0);
        } else {
            EXPECT_LE(std::hypot(p.at.x + 5.0, p.at.y - 5.0), 2.0);
        }
    }
    // An even share of 400 would be about 133 each, so a count above 80 only rules out a model
    // barely drawn.
    for (int m = 1; m <= 3; ++m) EXPECT_GT(models[m], 80) << "model " << m << " hardly drawn";

    const auto again = AllPlants(scenario, 7);
    const auto other = AllPlants(scenario, 8);
    int same = 0;
    int moved = 0;
    for (std::size_t i = 0; i < plants.size(); ++i) {
        // The same seed must reproduce each plant's x and model. Seed 8 must move the x of more
        // than 390 of the 400.
        same += again[i].at.x == plants[i].at.x && again[i].model == plants[i].model;
        moved += other[i].at.x != plants[i].at.x;
    }
    EXPECT_EQ(same, 400);
    EXPECT_GT(moved, 390);
}

}  // namespace
}  // namespace thornbrake::scenario
