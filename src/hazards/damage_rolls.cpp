#include "hazards/damage_rolls.h"

#include <cstddef>

#include "host/game_operations.h"

namespace thornbrake {

namespace {
// The N-th roll of kDamageRolls. The index is a constant so that only the
// numbers reach the image, not the names.
template <std::size_t N>
std::int32_t Roll(const Settings& s) {
    constexpr RollSpec roll = kDamageRolls[N];
    return ScaleRoll(RandomIntInRange(roll.low, roll.high), s.*roll.modifier);
}
}  // namespace

DamageRolls RollDamage(const Settings& s) {
    // Aggregate initialisation evaluates in order: one roll per field, in field order.
    return DamageRolls{
        .HealthRollA = Roll<0>(s),
        .HealthRollB = Roll<1>(s),
        .StaminaRollA = static_cast<float>(Roll<2>(s)),
        .StaminaRollB = static_cast<float>(Roll<3>(s)),
        .DeadEyeRollA = static_cast<float>(Roll<4>(s)),
        .DeadEyeRollB = static_cast<float>(Roll<5>(s)),
        .HorseHealthRollA = Roll<6>(s),
        .HorseHealthRollB = Roll<7>(s),
        .HorseStaminaRollA = static_cast<float>(Roll<8>(s)),
        .HorseStaminaRollB = static_cast<float>(Roll<9>(s)),
    };
}

}  // namespace thornbrake
