// Answers "is a plant of this model within r of p" for the world, as cheaply
// as the plugin asks it. A pass probes well over a hundred models around the
// snapshot's two positions (the character's and the horse's, in turn), so
// the index keeps the plants near each of the last two points asked in a
// short list: a probe there looks only at them, and usually finds the list
// empty. A new point gathers its list from the plants ordered by x, in place
// of the point asked longer ago; a radius wider than the neighbourhood
// searches the plants of the model asked, grouped by model and ordered by x.
//
// The index keeps its own copy of the plants and rebuilds it when the number
// of plants or WorldState::plantsRevision changes: AddPlant (or a push_back)
// is noticed, any edit of existing plants needs PlantsChanged().
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/world_state.h"

namespace thornbrake::sim {

// The world's distance rule for every proximity query: the squared Euclidean
// distance in three dimensions, computed in double, against the squared
// radius, the boundary included. A negative or NaN radius contains nothing,
// and nothing is within any distance of a NaN coordinate.
inline bool WithinRadius(const Vec3& plant, float x, float y, float z, float radius) {
    if (!(radius >= 0.0f)) return false;
    const double r = radius;
    const double dx = static_cast<double>(plant.x) - x;
    const double dy = static_cast<double>(plant.y) - y;
    const double dz = static_cast<double>(plant.z) - z;
    return dx * dx + dy * dy + dz * dz <= r * r;
}

class PlantIndex {
public:
    // The neighbourhood kept around a point: wider than any probe of the
    // plugin (its widest is 0.7 m), so every probe of a pass is answered from
    // a list. Since the distance rule is monotonic in the radius, a
    // plant within a smaller radius is always in the list.
    static constexpr float kNeighbourhood = 1.0f;

    // True when a plant of `model` lies within `radius` of the point, by
    // WithinRadius. With `vetoedOnly`, only vetoed plants count.
    bool AnyWithin(const WorldState& world, std::uint32_t model, float x, float y, float z, float radius,
                   bool vetoedOnly) {
        if (!(built_ && builtCount_ == world.plants.size() && builtRevision_ == world.plantsRevision)) {
            Rebuild(world);
        }
        // A negative or NaN radius contains nothing.
        if (!(radius >= 0.0f)) return false;
        if (radius > kNeighbourhood) return SearchModel(model, x, y, z, radius, vetoedOnly);
        const Neighbourhood& near = NeighbourhoodOf(BitsOf(x, y, z), x, y, z);
        for (const Entry& e : near.plants) {
            if (e.model == model && (!vetoedOnly || e.vetoed) && WithinRadius(e.at, x, y, z, radius)) return true;
        }
        return false;
    }

private:
    struct Entry {
        std::uint32_t model;
        bool vetoed;
        Vec3 at;
    };

    // The plants within kNeighbourhood of a point, which its bits identify.
    struct Neighbourhood {
        std::array<std::uint32_t, 3> at{};
        bool valid = false;
        std::vector<Entry> plants;  // room for every plant
    };

    static std::array<std::uint32_t, 3> BitsOf(float x, float y, float z) {
        std::array<std::uint32_t, 3> bits{};
        std::memcpy(&bits[0], &x, sizeof x);
        std::memcpy(&bits[1], &y, sizeof y);
        std::memcpy(&bits[2], &z, sizeof z);
        return bits;
    }

    // Three comparisons, where std::array's == would call memcmp.
    static bool SamePoint(const std::array<std::uint32_t, 3>& a, const std::array<std::uint32_t, 3>& b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }

    const Neighbourhood& NeighbourhoodOf(const std::array<std::uint32_t, 3>& at, float x, float y, float z) {
        if (near_[0].valid && SamePoint(near_[0].at, at)) {
            older_ = 1;
            return near_[0];
        }
        if (near_[1].valid && SamePoint(near_[1].at, at)) {
            older_ = 0;
            return near_[1];
        }
        Neighbourhood& replaced = near_[older_];
        older_ ^= 1;
        Gather(replaced, at, x, y, z);
        return replaced;
    }

    void Rebuild(const WorldState& world);
    void Gather(Neighbourhood& near, const std::array<std::uint32_t, 3>& at, float x, float y, float z) const;
    bool SearchModel(std::uint32_t model, float x, float y, float z, float radius, bool vetoedOnly) const;

    std::vector<Entry> byModel_;  // sorted by model, then x
    std::vector<Entry> byX_;      // sorted by x
    std::array<Neighbourhood, 2> near_;
    std::size_t older_ = 0;       // the one asked longer ago
    std::size_t builtCount_ = 0;
    std::uint64_t builtRevision_ = 0;
    bool built_ = false;
};

}  // namespace thornbrake::sim
