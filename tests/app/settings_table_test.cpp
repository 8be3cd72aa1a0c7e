// What the tools derive from the settings table: the commented default file,
// which every committed copy must equal, and the values of a run with their
// sources and their one rendering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/profile_reader.h"
#include "app/settings/default_settings_file.h"
#include "settings/setting_lookup.h"
#include "app/settings/settings_check.h"
#include "app/settings/settings_text.h"

namespace thornbrake::app {
namespace {

std::string SourceFile(const std::filesystem::path& relative) {
    std::ifstream in(std::filesystem::path(THORNBRAKE_SOURCE_DIR) / relative, std::ios::binary);
    EXPECT_TRUE(in) << relative << " cannot be read";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Regenerate a copy with: thornbrake-sim check-settings --write-default FILE --force
TEST(SettingsTable, CommittedCopiesAreTheGeneratedDefaultFile) {
    const std::string generated = DefaultSettingsFile();
    for (const char* copy : {"packaging/Thornbrake.ini", "scenarios/Thornbrake.ini",
                             "fuzz/corpus/settings_check/shipped_settings.ini"}) {
        EXPECT_TRUE(SourceFile(copy) == generated)
            << copy << " differs from the settings table; rewrite it with "
            << "thornbrake-sim check-settings --write-default " << copy << " --force";
    }
}

template <class Readings>
const SettingReading& ReadingOf(const Readings& readings, std::string_view key) {
    for (const SettingReading& reading : readings) {
        if (reading.setting == FindSetting(key)) return reading;
    }
    throw std::logic_error("no reading of " + std::string(key));
}

// A switch at 2 is on, like its default 1, but it is not the default: a
// summary that compares the boolean record called it "all defaults".
TEST(RunSettings, ASwitchAtTwoIsChangedAndShownWithItsValue) {
    const auto readings = CheckSettings("[PLAYER_CACTUS_EFFECT]\nCactusChollaEffect=2\nCactusLethal=0\n").readings;
    const SettingReading& cholla = ReadingOf(readings, "CactusChollaEffect");
    EXPECT_EQ(cholla.value, 2);
    EXPECT_EQ(cholla.line, 2);
    EXPECT_TRUE(report::ChangedFromDefault(*cholla.setting, cholla.value));
    EXPECT_EQ(report::DescribeSettingValue(*cholla.setting, cholla.value), "on (2)");

    const SettingReading& lethal = ReadingOf(readings, "CactusLethal");
    EXPECT_EQ(lethal.line, 3);
    EXPECT_FALSE(report::ChangedFromDefault(*lethal.setting, lethal.value));
    EXPECT_EQ(report::DescribeSettingValue(*lethal.setting, lethal.value), "off (0)");

    const SettingReading& chance = ReadingOf(readings, "TripChance");
    EXPECT_EQ(chance.line, 0);
    EXPECT_EQ(report::DescribeSettingValue(*chance.setting, -3), "-3");
}

TEST(RunSettings, OverridesWinOverTheFileAndSayWhereTheyCameFrom) {
    const std::vector<SettingOverride> overrides = {{"tripchance", 40}, {"TripChance", 7}, {"CactusLethal", 1}};
    const report::SettingsAsRead settings = WithOverrides(CheckSettings("[BUSH_EFFECT]\nTripChance=3\nTripCooldown=9\n"), overrides);
    const auto& readings = settings.readings;
    const SettingReading& chance = ReadingOf(readings, "TripChance");
    EXPECT_EQ(chance.value, 40);  // the first override of a name, matched as the reader matches
    EXPECT_TRUE(chance.fromOverride);
    EXPECT_EQ(chance.line, 0);
    const SettingReading& cooldown = ReadingOf(readings, "TripCooldown");
    EXPECT_EQ(cooldown.value, 9);
    EXPECT_EQ(cooldown.line, 3);
    EXPECT_FALSE(cooldown.fromOverride);
    EXPECT_TRUE(ReadingOf(readings, "CactusLethal").fromOverride);
    // And every value is what the plugin reads from the text the run hands it.
    const std::string combined = *settings.pluginText;
    EXPECT_EQ(settings.values.TripChance, 40);
    EXPECT_TRUE(settings.values.CactusLethal);
    for (const SettingReading& reading : readings) {
        EXPECT_EQ(reading.value, ProfileIntFromText(combined, reading.setting->section, reading.setting->key,
                                                    reading.setting->fallback))
            << reading.setting->key;
    }

    // No file at all: every value not overridden is its default.
    for (const SettingReading& reading : WithOverrides(CheckSettings(""), overrides).readings) {
        if (reading.fromOverride) continue;
        EXPECT_EQ(reading.value, reading.setting->fallback) << reading.setting->key;
        EXPECT_EQ(reading.line, 0);
    }
}

}  // namespace
}  // namespace thornbrake::app
