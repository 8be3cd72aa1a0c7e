#include "settings/settings.h"

#include <cstddef>

#include "host/platform.h"
#include "settings/settings_table.h"

namespace thornbrake {
namespace {

// One profile lookup for the n-th setting of kSettingTable. The index is a
// constant so that only the section, key and default reach the image.
template <std::size_t N>
std::int32_t ReadInt() {
    constexpr SettingSpec setting = kSettingTable[N];
    return platform::ReadProfileInt(setting.section, setting.key, setting.fallback, kSettingsPath);
}

template <std::size_t N>
bool ReadFlag() {
    static_assert(kSettingTable[N].kind == SettingKind::Switch);
    return ReadInt<N>() != 0;
}

}  // namespace

Settings LoadSettings() {
    // Designated initialisers run in declaration order, which is the read
    // order; the numbers are the settings' places in kSettingTable.
    return Settings{
        .CactusHealthDamageModifier = ReadInt<0>(),
        .CactusStaminaDamageModifier = ReadInt<1>(),
        .CactusDeadEyeDamageModifier = ReadInt<2>(),
        .CactusChollaEffect = ReadFlag<3>(),
        .CactusChollaEffectDuration = ReadInt<4>(),
        .CactusLethal = ReadFlag<5>(),
        .CactusHorseHealthDamageModifier = ReadInt<6>(),
        .CactusHorseStaminaDamageModifier = ReadInt<7>(),
        .CactusHorseLethal = ReadFlag<8>(),
        .TripChance = ReadInt<9>(),
        .TripCooldown = ReadInt<10>(),
        .ToggleCactusInMission = ReadFlag<11>(),
        .ToggleBushInMission = ReadFlag<12>(),
    };
}

// Runs during the library's static initialisation: on Windows the C runtime's
// DLL start-up runs it before DllMain sees the process attach.
Settings gSettings = LoadSettings();

}  // namespace thornbrake
