// The plant rules' numbers in one place: the speeds that bound each reaction's
// bands, the probe radii and the health and stamina limits. The stages choose
// their branch with the band functions below, and the reporting labels and
// classifies with the same functions, so the two cannot disagree.
//
// Speeds are the floats GetEntitySpeed reports (metres per second). Every
// comparison is written exactly as the stage makes it, in the same order, so
// a speed that compares with nothing (NaN) lands where the stage sends it.
#pragma once

#include <cstdint>

namespace thornbrake {

// --- Speeds ------------------------------------------------------------------

// Below this the on-foot and the mounted cactus reactions are in their still
// band.
inline constexpr float kStillBelow = 0.55f;
// On foot: the cactus fast band starts here, and so does the bush lower band.
inline constexpr float kOnFootFastFrom = 1.38f;
// On foot: the top of the cactus fast band, of cholla contact and of the bush
// upper band. Above it nothing on foot reacts.
inline constexpr float kOnFootTopSpeed = 8.33f;
// Bushes: the upper band starts here, and the lower band ends here.
inline constexpr float kBushUpperFrom = 5.27f;
// Mounted: the cactus fast band starts here.
inline constexpr float kMountedFastFrom = 5.83f;
// Mounted: the top of the cactus fast band and of mounted cholla contact.
inline constexpr float kMountedTopSpeed = 20.83f;

// --- Probe radii ---------------------------------------------------------------

// A cactus around the character.
inline constexpr float kCactusCharacterRadius = 0.6f;
// A cholla around the character.
inline constexpr float kChollaCharacterRadius = 0.63f;
// A cactus or a cholla around the horse.
inline constexpr float kHorseProbeRadius = 0.7f;
// The veto query, always asked around the character.
inline constexpr float kVetoRadius = 0.7f;

// --- Health and stamina limits -----------------------------------------------

// At or below this health, cactus and cholla damage to the character is
// withheld unless CactusLethal is on.
inline constexpr std::int32_t kWeakCharacterHealth = 136;
// At or below this health, cactus damage to the horse is withheld unless
// CactusHorseLethal is on.
inline constexpr std::int32_t kWeakHorseHealth = 65;
// At or below this stamina the character is tired: the bush lower band opens.
inline constexpr float kTiredStamina = 10.0f;

// Whether cactus and cholla damage reach the character: when set lethal, or
// while its health is above the limit.
constexpr bool CharacterTakesDamage(bool lethal, std::int32_t health) {
    return lethal || health > kWeakCharacterHealth;
}
// Whether cactus damage reaches the horse, likewise.
constexpr bool HorseTakesDamage(bool lethal, std::int32_t health) { return lethal || health > kWeakHorseHealth; }

// --- Bands -----------------------------------------------------------------------

// A cactus reaction's band: it picks the amounts and, on foot, the wait.
// None: too fast, no reaction.
enum class CactusBand : std::uint8_t { Fast, Slow, Still, None };

// Fast 1.38 <= s <= 8.33, Slow 0.55 <= s < 1.38, Still s < 0.55; above 8.33,
// and for NaN, None.
constexpr CactusBand OnFootBandOf(float speed) {
    if (speed >= kOnFootFastFrom && speed <= kOnFootTopSpeed) return CactusBand::Fast;
    if (speed >= kStillBelow && speed < kOnFootFastFrom) return CactusBand::Slow;
    if (speed < kStillBelow) return CactusBand::Still;
    return CactusBand::None;
}

// Below 5.83 Still (s < 0.55) or Slow; from 5.83 Fast up to and including
// 20.83, None above. NaN is below nothing and above nothing: Fast.
constexpr CactusBand MountedBandOf(float speed) {
    if (speed < kMountedFastFrom) return speed < kStillBelow ? CactusBand::Still : CactusBand::Slow;
    if (speed > kMountedTopSpeed) return CactusBand::None;
    return CactusBand::Fast;
}

// Cholla contact acts at any speed that is not above its top; NaN included.
constexpr bool ChollaActsOnFootAt(float speed) { return !(speed > kOnFootTopSpeed); }
constexpr bool ChollaActsMountedAt(float speed) { return !(speed > kMountedTopSpeed); }

// A bush trip evaluation's band. None: no evaluation this pass.
enum class BushBand : std::uint8_t { Upper, Lower, None };

// Upper 5.27 <= s <= 8.33 at any stamina; otherwise Lower 1.38 <= s <= 5.27
// when tired (stamina at or below 10). 5.27 itself is Upper.
constexpr BushBand BushBandOf(float speed, float stamina) {
    if (speed >= kBushUpperFrom && speed <= kOnFootTopSpeed) return BushBand::Upper;
    if (stamina <= kTiredStamina && speed >= kOnFootFastFrom && speed <= kBushUpperFrom) {
        return BushBand::Lower;
    }
    return BushBand::None;
}

}  // namespace thornbrake
