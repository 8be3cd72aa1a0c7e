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
#include "tools/settings/default_settings_file.h"
#include "tools/settings/setting_names.h"
#include "tools/settings/setting_values.h"

namespace thornbrake::settings_tools {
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

const SettingReading& ReadingOf(const std::vector<SettingReading>& readings, std::string_view key) {
    for (const SettingReading& reading : readings) {
        if (reading.setting == FindSetting(key)) return reading;
    }
    throw std::logic_error("no reading of " + std::string(key));
}

// A switch at 2 is on, like its default 1, but it is not the default: a
// summary that compares the boolean record called it "all defaults".
TEST(RunSettings, ASwitchAtTwoIsChangedAndShownWithItsValue) {
    const std::vector<SettingReading> readings =
        ReadRunSettings("[PLAYER_CACTUS_EFFECT]\nCactusChollaEffect=2\nCactusLethal=0\n", {});
    const SettingReading& cholla = ReadingOf(readings, "CactusChollaEffect");
    EXPECT_EQ(cholla.value, 2);
    EXPECT_EQ(cholla.line, 2);
    EXPECT_TRUE(ChangedFromDefault(*cholla.setting, cholla.value));
    EXPECT_EQ(DescribeSettingValue(*cholla.setting, cholla.value), "on (2)");

    const SettingReading& lethal = ReadingOf(readings, "CactusLethal");
    EXPECT_EQ(lethal.line, 3);
    EXPECT_FALSE(ChangedFromDefault(*lethal.setting, lethal.value));
    EXPECT_EQ(DescribeSettingValue(*lethal.setting, lethal.value), "off (0)");

    const SettingReading& chance = ReadingOf(readings, "TripChance");
    EXPECT_EQ(chance.line, 0);
    EXPECT_EQ(DescribeSettingValue(*chance.setting, -3), "-3");
}

TEST(RunSettings, OverridesWinOverTheFileAndSayWhereTheyCameFrom) {
    const std::vector<SettingOverride> overrides = {{"tripchance", 40}, {"TripChance", 7}, {"CactusLethal", 1}};
    const std::vector<SettingReading> readings =
        ReadRunSettings("[BUSH_EFFECT]\nTripChance=3\nTripCooldown=9\n", overrides);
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
    const std::string combined = ApplyOverrides("[BUSH_EFFECT]\nTripChance=3\nTripCooldown=9\n", overrides);
    for (const SettingReading& reading : readings) {
        EXPECT_EQ(reading.value, ProfileIntFromText(combined, reading.setting->section, reading.setting->key,
                                                    reading.setting->fallback))
            << reading.setting->key;
    }

    // No file at all: every value not overridden is its default.
    for (const SettingReading& reading : ReadRunSettings(std::nullopt, overrides)) {
        if (reading.fromOverride) continue;
        EXPECT_EQ(reading.value, reading.setting->fallback) << reading.setting->key;
        EXPECT_EQ(reading.line, 0);
    }
}

}  // namespace
}  // namespace thornbrake::settings_tools
