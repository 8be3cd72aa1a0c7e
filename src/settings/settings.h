// The thirteen values a user can tune, read once from the settings file while
// the library loads and read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace thornbrake {

// Field names are the settings file's key names. Integers are kept exactly as
// read (zero and negative values included); a boolean is true for any
// non-zero value.
struct Settings {
    std::int32_t CactusHealthDamageModifier;
    std::int32_t CactusStaminaDamageModifier;
    std::int32_t CactusDeadEyeDamageModifier;
    bool CactusChollaEffect;
    std::int32_t CactusChollaEffectDuration;
    bool CactusLethal;
    std::int32_t CactusHorseHealthDamageModifier;
    std::int32_t CactusHorseStaminaDamageModifier;
    bool CactusHorseLethal;
    std::int32_t TripChance;
    std::int32_t TripCooldown;
    bool ToggleCactusInMission;
    bool ToggleBushInMission;
};

// Relative to the process's working directory, as the game is started.
inline constexpr char kSettingsPath[] = ".\\Thornbrake.ini";

// The record from thirteen reads, made in the order of kSettingTable: `read`
// is called with std::integral_constant<std::size_t, N> for the N-th setting
// and answers its raw 32-bit value. The index is a constant so that a read
// can pick its setting at compile time. The one place where a raw value
// becomes a field: a switch is on for any value but 0.
template <class Read>
Settings SettingsFromReads(Read read) {
    const auto raw = [&]<std::size_t N>() -> std::int32_t { return read(std::integral_constant<std::size_t, N>{}); };
    // Designated initialisers run in declaration order, which is the read
    // order; the numbers are the settings' places in kSettingTable.
    return Settings{
        .CactusHealthDamageModifier = raw.template operator()<0>(),
        .CactusStaminaDamageModifier = raw.template operator()<1>(),
        .CactusDeadEyeDamageModifier = raw.template operator()<2>(),
        .CactusChollaEffect = raw.template operator()<3>() != 0,
        .CactusChollaEffectDuration = raw.template operator()<4>(),
        .CactusLethal = raw.template operator()<5>() != 0,
        .CactusHorseHealthDamageModifier = raw.template operator()<6>(),
        .CactusHorseStaminaDamageModifier = raw.template operator()<7>(),
        .CactusHorseLethal = raw.template operator()<8>() != 0,
        .TripChance = raw.template operator()<9>(),
        .TripCooldown = raw.template operator()<10>(),
        .ToggleCactusInMission = raw.template operator()<11>() != 0,
        .ToggleBushInMission = raw.template operator()<12>() != 0,
    };
}

// The thirteen reads, one profile lookup each, in the order of kSettingTable.
Settings LoadSettings();

// The process-wide record, filled by a static initialiser before the entry
// point registers anything with the host.
extern Settings gSettings;

}  // namespace thornbrake
