// The plant index answers exactly what the distance rule says about every
// plant, however it gets there: from the neighbourhood kept around the last
// point, from a search of the model's plants for a wider radius, after plants
// were added, moved, vetoed or removed between questions, at the boundary and
// with NaN anywhere. Each case compares the index with the rule applied to
// every plant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sim/plant_index.h"

namespace thornbrake::sim {
namespace {

constexpr std::uint32_t kModels[] = {0xED9C32CC, 0x60A81CC4, 0x3CDCF6A2};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The answer by definition: any plant of the model, vetoed if asked, within
// the radius by the world's distance rule.
bool ByTheRule(const WorldState& world, std::uint32_t model, const Vec3& p, float radius, bool vetoedOnly) {
    for (const Plant& plant : world.plants) {
        if (plant.model != model || (vetoedOnly && !plant.vetoed)) continue;
        if (WithinRadius(plant.position, p.x, p.y, p.z, radius)) return true;
    }
    return false;
}

// Radii the plugin uses, the neighbourhood's edge and just past it, wider
// ones, zero, and those that contain nothing.
const std::vector<float> kRadii = {0.5f, 0.55f, 0.6f, 0.63f, 0.7f, PlantIndex::kNeighbourhood,
                                   std::nextafter(PlantIndex::kNeighbourhood, 2.0f), 1.5f, 25.0f, 0.0f,
                                   -1.0f, kNaN};

// Asks every model at every radius, vetoed or not, at `p`, several times over
// (the repeats are answered from a kept neighbourhood), with questions at two
// other points in between, in turns that keep, replace and bring back the
// neighbourhood of each.
void ExpectSameAnswers(PlantIndex& index, const WorldState& world, const Vec3& p, const char* when) {
    const Vec3 elsewhere{p.x + 3.0f, p.y, p.z};
    const Vec3 nearby{p.x, p.y + 0.25f, p.z};
    for (int round = 0; round < 3; ++round) {
        for (const Vec3& at : {p, elsewhere, p, nearby, elsewhere, p, nearby}) {
            for (const std::uint32_t model : kModels) {
                for (const float radius : kRadii) {
                    for (const bool vetoedOnly : {false, true}) {
                        EXPECT_EQ(index.AnyWithin(world, model, at.x, at.y, at.z, radius, vetoedOnly),
                                  ByTheRule(world, model, at, radius, vetoedOnly))
                            << when << ": model " << std::hex << model << std::dec << " radius " << radius
                            << (vetoedOnly ? " vetoed" : "") << " at (" << at.x << ", " << at.y << ", " << at.z
                            << ")";
                    }
                }
            }
        }
    }
}

// Plants on a quarter-metre grid around (10, 20, 1), so that many lie
// exactly 0.5 m or 1 m from the points asked: the boundary is met in exact
// arithmetic. Every third plant is vetoed.
WorldState GridField() {
    WorldState world;
    int n = 0;
    for (int i = -6; i <= 6; ++i) {
        for (int j = -4; j <= 4; ++j) {
            const std::uint32_t model = kModels[static_cast<std::size_t>(n) % std::size(kModels)];
            world.AddPlant({model, {10.0f + 0.25f * static_cast<float>(i), 20.0f + 0.25f * static_cast<float>(j), 1.0f},
                            n % 3 == 0});
            ++n;
        }
    }
    return world;
}

TEST(PlantIndex, AnswersAsTheRuleOnAGridAtManyPoints) {
    const WorldState world = GridField();
    PlantIndex index;
    for (const Vec3 p : {Vec3{10.0f, 20.0f, 1.0f}, Vec3{10.125f, 19.875f, 1.0f}, Vec3{8.5f, 20.0f, 1.0f},
                         Vec3{10.0f, 20.0f, 1.5f}, Vec3{11.75f, 21.0f, 1.0f}, Vec3{-100.0f, 0.0f, 0.0f}}) {
        ExpectSameAnswers(index, world, p, "grid");
    }
}

TEST(PlantIndex, PointsDifferingOnlyInHeightOrSignOfZeroAreTheirOwnPoints) {
    WorldState world;
    world.AddPlant({kModels[0], {0.0f, 0.0f, 0.6f}, false});
    PlantIndex index;
    // Same x and y: only z tells the points apart.
    EXPECT_TRUE(index.AnyWithin(world, kModels[0], 0.0f, 0.0f, 0.0f, 0.6f, false));
    EXPECT_FALSE(index.AnyWithin(world, kModels[0], 0.0f, 0.0f, -0.5f, 0.6f, false));
    EXPECT_TRUE(index.AnyWithin(world, kModels[0], 0.0f, 0.0f, -0.0f, 0.6f, false));
    EXPECT_TRUE(index.AnyWithin(world, kModels[0], 0.0f, 0.0f, 0.0f, 0.6f, false));
}

struct Edit {
    const char* name;
    void (*apply)(WorldState& world);
};

// Edits made between two rounds of questions at the same point, each with the
// notice the world's contract asks for.
const Edit kEdits[] = {
    {"a plant added", [](WorldState& w) { w.AddPlant({kModels[1], {10.1f, 20.0f, 1.0f}, false}); }},
    {"a plant pushed back without notice", [](WorldState& w) { w.plants.push_back({kModels[2], {9.6f, 20.2f, 1.0f}, true}); }},
    {"a plant moved into reach",
     [](WorldState& w) {
         w.plants[0].position = {10.0f, 20.55f, 1.0f};
         w.PlantsChanged();
     }},
    {"a plant moved out of reach",
     [](WorldState& w) {
         for (Plant& p : w.plants) p.position.z += 0.3f;
         w.PlantsChanged();
     }},
    {"vetoes flipped",
     [](WorldState& w) {
         for (Plant& p : w.plants) p.vetoed = !p.vetoed;
         w.PlantsChanged();
     }},
    {"a model changed",
     [](WorldState& w) {
         for (Plant& p : w.plants) p.model = kModels[0];
         w.PlantsChanged();
     }},
    {"a plant with NaN coordinates",
     [](WorldState& w) {
         w.AddPlant({kModels[0], {kNaN, 20.0f, 1.0f}, true});
         w.AddPlant({kModels[1], {10.0f, kNaN, 1.0f}, false});
     }},
    {"plants removed", [](WorldState& w) { w.plants.resize(w.plants.size() / 2); }},
    {"every plant removed", [](WorldState& w) { w.plants.clear(); }},
};

TEST(PlantIndex, AnswersAsTheRuleAfterEveryKindOfEditBetweenQuestions) {
    for (const Edit& edit : kEdits) {
        WorldState world = GridField();
        PlantIndex index;
        const Vec3 p{10.0f, 20.0f, 1.0f};
        ExpectSameAnswers(index, world, p, "before the edit");
        edit.apply(world);
        ExpectSameAnswers(index, world, p, edit.name);
    }
}

TEST(PlantIndex, NothingIsNearANaNPointAndTheNextPointIsAnsweredAfresh) {
    const WorldState world = GridField();
    PlantIndex index;
    for (const Vec3 p : {Vec3{kNaN, 20.0f, 1.0f}, Vec3{10.0f, kNaN, 1.0f}, Vec3{10.0f, 20.0f, kNaN}}) {
        for (const std::uint32_t model : kModels) {
            EXPECT_FALSE(index.AnyWithin(world, model, p.x, p.y, p.z, 0.7f, false));
            EXPECT_FALSE(index.AnyWithin(world, model, p.x, p.y, p.z, 25.0f, false));
        }
        ExpectSameAnswers(index, world, {10.0f, 20.0f, 1.0f}, "after a NaN point");
    }
}

}  // namespace
}  // namespace thornbrake::sim
