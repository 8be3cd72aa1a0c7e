// What the plugin reads and drains of a character or a horse: health,
// stamina and dead-eye. One shape for the scenario's start values, the
// world's current values and maxima, and whatever observes them.
#pragma once

#include <cstdint>

namespace thornbrake::sim {

struct Vitals {
    std::int32_t health = 0;
    float stamina = 0.0f;
    // The character's alone: a horse has none, and its dead-eye stays 0
    // (nothing reads, drains or regenerates it).
    float deadEye = 0.0f;

    bool operator==(const Vitals&) const = default;
};

// Where an actor starts when a scenario says nothing else; also its maxima.
inline constexpr Vitals kCharacterVitals{300, 100.0f, 100.0f};
inline constexpr Vitals kHorseVitals{200, 100.0f, 0.0f};

}  // namespace thornbrake::sim
