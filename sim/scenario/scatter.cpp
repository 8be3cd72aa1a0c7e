/*
 * Places each patch's plants at random points in its rectangle or circle, drawing from a generator
 * seeded by the run's seed and the patch's index. The same seed and the same patch order therefore
 * give the same plants. AllPlants keeps the scenario's fixed plants first and appends each patch's
 * plants in file order, which is the order the director puts them in the world.
 */
#include "sim/scenario/scatter.h"

#include "sim/deterministic_random.h"

namespace thornbrake::scenario {

std::vector<PlacedPlant> ScatterPatch(const Patch& patch, std::uint64_t seed,
                                      std::size_t patchIndex) {
    // Each patch gets its own generator; the +1 keeps patch 0 from multiplying to zero and being
    // left with the bare seed.
    sim::DeterministicRandom random(seed ^ (0xD1B54A32D192ED03ull * (patchIndex + 1)));
    std::vector<PlacedPlant> plants;
    plants.reserve(static_cast<std::size_t>(patch.count));
    const Patch::Area& area = patch.area;
    for (int i = 0; i < patch.count; ++i) {
        PlacedPlant plant;
        // The model is drawn before the position for each plant, so reordering the draws would
        // move every plant a seed places. The model list must not be empty.
        plant.model = patch.models[random.Below(static_cast<std::uint32_t>(patch.models.size()))];
        plant.vetoed = patch.vetoed;
        if (area.circle) {
            // Rejection keeps to + - * only, which every platform rounds alike.
            double u = 0.0;
            double v = 0.0;
            // Pairs are drawn from the square [-1, 1] x [-1, 1] until one falls inside the unit
            // disc, which spreads plants evenly over the circle; height is the centre's z.
            do {
                u = 2.0 * random.Unit() - 1.0;
                v = 2.0 * random.Unit() - 1.0;
            } while (u * u + v * v > 1.0);
            plant.at = {area.centre.x + u * area.radius, area.centre.y + v * area.radius,
                        area.centre.z};
        } else {
            // Rectangle plants all take the height of the min corner.
            const double u = random.Unit();
            const double v = random.Unit();
            plant.at = {area.min.x + u * (area.max.x - area.min.x),
                        area.min.y + v * (area.max.y - area.min.y), area.min.z};
        }
        plants.push_back(plant);
    }
    return plants;
}

std::vector<PlacedPlant> AllPlants(const Scenario& scenario, std::uint64_t seed) {
    std::vector<PlacedPlant> plants = scenario.plants;
    for (std::size_t i = 0; i < scenario.patches.size(); ++i) {
        const std::vector<PlacedPlant> scattered = ScatterPatch(scenario.patches[i], seed, i);
        plants.insert(plants.end(), scattered.begin(), scattered.end());
    }
    return plants;
}

}  // namespace thornbrake::scenario
