#include "sim/plant_index.h"

#include <algorithm>
#include <cmath>

namespace thornbrake::sim {
namespace {

// The x window only narrows a search; WithinRadius decides. Its margin keeps
// rounding at the window's edge from dropping a plant.
double Margin(double radius) { return radius * 1e-6 + 1e-6; }

}  // namespace

void PlantIndex::Rebuild(const WorldState& world) {
    byX_.clear();
    byX_.reserve(world.plants.size());
    for (const Plant& p : world.plants) {
        // Nothing is within any distance of a NaN coordinate, and NaN would
        // break the ordering.
        if (std::isnan(p.position.x) || std::isnan(p.position.y) || std::isnan(p.position.z)) continue;
        byX_.push_back({p.model, p.vetoed, p.position});
    }
    byModel_ = byX_;
    std::stable_sort(byX_.begin(), byX_.end(), [](const Entry& a, const Entry& b) { return a.at.x < b.at.x; });
    std::stable_sort(byModel_.begin(), byModel_.end(), [](const Entry& a, const Entry& b) {
        return a.model != b.model ? a.model < b.model : a.at.x < b.at.x;
    });
    // Room for every plant, so gathering never allocates while the plants stay.
    for (Neighbourhood& near : near_) {
        near.plants.clear();
        near.plants.reserve(byX_.size());
        near.valid = false;
    }
    builtCount_ = world.plants.size();
    builtRevision_ = world.plantsRevision;
    built_ = true;
}

void PlantIndex::Gather(Neighbourhood& near, const std::array<std::uint32_t, 3>& at, float x, float y,
                        float z) const {
    near.plants.clear();
    near.at = at;
    near.valid = true;
    const double r = kNeighbourhood;
    const double fromX = x - r - Margin(r);
    const double toX = x + r + Margin(r);
    auto it = std::lower_bound(byX_.begin(), byX_.end(), fromX, [](const Entry& e, double v) { return e.at.x < v; });
    for (; it != byX_.end() && it->at.x <= toX; ++it) {
        if (WithinRadius(it->at, x, y, z, kNeighbourhood)) near.plants.push_back(*it);
    }
}

bool PlantIndex::SearchModel(std::uint32_t model, float x, float y, float z, float radius, bool vetoedOnly) const {
    const double r = radius;
    const double fromX = x - r - Margin(r);
    const double toX = x + r + Margin(r);
    auto it = std::lower_bound(byModel_.begin(), byModel_.end(), model, [&](const Entry& e, std::uint32_t m) {
        return e.model != m ? e.model < m : e.at.x < fromX;
    });
    for (; it != byModel_.end() && it->model == model && it->at.x <= toX; ++it) {
        if (vetoedOnly && !it->vetoed) continue;
        if (WithinRadius(it->at, x, y, z, radius)) return true;
    }
    return false;
}

}  // namespace thornbrake::sim
