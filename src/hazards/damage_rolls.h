// The ten damage amounts, rolled once each time the effect loop starts.
#pragma once

#include <array>
#include <cstdint>

#include "hazards/saturating.h"
#include "settings/settings.h"

namespace thornbrake {

// Magnitudes: the stages apply them as damage or negate them as drains.
struct DamageRolls {
    std::int32_t HealthRollA;
    std::int32_t HealthRollB;
    float StaminaRollA;
    float StaminaRollB;
    float DeadEyeRollA;
    float DeadEyeRollB;
    std::int32_t HorseHealthRollA;
    std::int32_t HorseHealthRollB;
    float HorseStaminaRollA;
    float HorseStaminaRollB;
};

// How each amount is rolled: RandomIntInRange(low, high), scaled by its
// setting. In draw order, which is the order of DamageRolls' fields.
struct RollSpec {
    const char* name;
    std::int32_t low;
    std::int32_t high;
    std::int32_t Settings::*modifier;
};

inline constexpr std::array<RollSpec, 10> kDamageRolls = {{
    {"HealthRollA", 120, 180, &Settings::CactusHealthDamageModifier},
    {"HealthRollB", 80, 120, &Settings::CactusHealthDamageModifier},
    {"StaminaRollA", 65, 95, &Settings::CactusStaminaDamageModifier},
    {"StaminaRollB", 35, 55, &Settings::CactusStaminaDamageModifier},
    {"DeadEyeRollA", 45, 75, &Settings::CactusDeadEyeDamageModifier},
    {"DeadEyeRollB", 25, 45, &Settings::CactusDeadEyeDamageModifier},
    {"HorseHealthRollA", 55, 85, &Settings::CactusHorseHealthDamageModifier},
    {"HorseHealthRollB", 35, 55, &Settings::CactusHorseHealthDamageModifier},
    {"HorseStaminaRollA", 75, 125, &Settings::CactusHorseStaminaDamageModifier},
    {"HorseStaminaRollB", 35, 75, &Settings::CactusHorseStaminaDamageModifier},
}};

// roll x modifier / 4, truncating toward zero. The product saturates at the
// 32-bit limits, so no modifier can overflow it.
constexpr std::int32_t ScaleRoll(std::int32_t roll, std::int32_t modifier) {
    return SaturatingMultiply(roll, modifier) / 4;
}

// Ten RandomIntInRange calls, in the order of the fields above.
DamageRolls RollDamage(const Settings& settings);

}  // namespace thornbrake
