#include "settings/settings.h"

#include "host/platform.h"
#include "settings/settings_table.h"

namespace thornbrake {

// The switches of the record, where the table says so.
static_assert(kSettingTable[3].kind == SettingKind::Switch && kSettingTable[5].kind == SettingKind::Switch &&
              kSettingTable[8].kind == SettingKind::Switch && kSettingTable[11].kind == SettingKind::Switch &&
              kSettingTable[12].kind == SettingKind::Switch);

Settings LoadSettings() {
    // One profile lookup per setting. The index is a constant so that only
    // the section, key and default of each reach the image, not the texts.
    return SettingsFromReads([](auto index) {
        constexpr SettingSpec setting = kSettingTable[decltype(index)::value];
        return platform::ReadProfileInt(setting.section, setting.key, setting.fallback, kSettingsPath);
    });
}

// Runs during the library's static initialisation: on Windows the C runtime's
// DLL start-up runs it before DllMain sees the process attach.
Settings gSettings = LoadSettings();

}  // namespace thornbrake
