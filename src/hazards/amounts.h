// The plant reactions' fixed amounts and waits: what no setting scales. The
// stages act with these, and the tools that tell a player what a settings
// file does read the same numbers, so the two cannot disagree. Amounts are
// magnitudes: a drain is applied negated.
#pragma once

#include <cstdint>

namespace thornbrake {

// --- A cactus on foot: the wait after a full hit, by band -------------------
inline constexpr std::uint32_t kOnFootFastWaitMs = 250;
inline constexpr std::uint32_t kOnFootSlowWaitMs = 1000;
inline constexpr std::uint32_t kOnFootStillWaitMs = 500;

// --- A cactus under the horse --------------------------------------------------
inline constexpr std::uint32_t kMountHitWaitMs = 1000;      // after the hit, and again after a hurt response
inline constexpr std::uint32_t kMountAgitatedWaitMs = 3000;  // in a mission: agitated only

// --- The cholla ------------------------------------------------------------------
inline constexpr float kChollaContactDrain = 300.0f;   // stamina and dead-eye, on contact
inline constexpr std::uint32_t kChollaContactWaitMs = 1000;
inline constexpr std::int32_t kChollaTickDamage = 8;   // each lingering tick
inline constexpr float kChollaTickDrain = 300.0f;      // stamina, each lingering tick
inline constexpr std::uint32_t kChollaTickWaitMs = 500;
inline constexpr float kHorseChollaDrain = 500.0f;     // horse stamina, each cholla step
inline constexpr std::uint32_t kHorseChollaWaitMs = 2000;
inline constexpr int kHorseChollaSparedSteps = 3;      // without CactusHorseLethal: no health damage

// --- Bushes --------------------------------------------------------------------------
inline constexpr std::uint32_t kTripEvaluationWaitMs = 100;
inline constexpr std::int32_t kTripDamage = 1;
inline constexpr std::uint32_t kTripCooldownStepMs = 1000;  // TripCooldown + 1 of them

// The trip roll a threshold is compared with: RandomIntInRange(1, 100).
inline constexpr std::int32_t kTripRollLow = 1;
inline constexpr std::int32_t kTripRollHigh = 100;

}  // namespace thornbrake
