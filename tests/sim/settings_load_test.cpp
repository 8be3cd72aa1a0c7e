// The settings reads of a load, answered from the session's settings text.
#include <gtest/gtest.h>

#include "host/platform.h"
#include "settings/settings.h"
#include "sim_test_support.h"

namespace thornbrake::sim {
namespace {

using testing::HostTest;

using SettingsLoad = HostTest;

// The fixture's plugin has no settings text, so loading it records the plugin's reads with nothing
// to find. The list pins each section, key and their order, so a read added or moved in the plugin
// must be added or moved here too.
TEST_F(SettingsLoad, ThirteenReadsOfTheSettingsFileInOrder) {
    plugin.Map(host);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier"},
        {"PLAYER_CACTUS_EFFECT", "CactusStaminaDamageModifier"},
        {"PLAYER_CACTUS_EFFECT", "CactusDeadEyeDamageModifier"},
        {"PLAYER_CACTUS_EFFECT", "CactusChollaEffect"},
        {"PLAYER_CACTUS_EFFECT", "CactusChollaEffectDuration"},
        {"PLAYER_CACTUS_EFFECT", "CactusLethal"},
        {"HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier"},
        {"HORSE_CACTUS_EFFECT", "CactusHorseStaminaDamageModifier"},
        {"HORSE_CACTUS_EFFECT", "CactusHorseLethal"},
        {"BUSH_EFFECT", "TripChance"},
        {"BUSH_EFFECT", "TripCooldown"},
        {"MISC", "ToggleCactusInMission"},
        {"MISC", "ToggleBushInMission"},
    };
    std::vector<std::pair<std::string, std::string>> read;
    for (const ProfileRead& r : host.ProfileReads()) {
        read.emplace_back(r.section, r.key);
        EXPECT_EQ(r.path, ".\\Thornbrake.ini");
        EXPECT_EQ(r.value, r.fallback) << "no file: every read answers its default";
    }
    EXPECT_EQ(read, expected);
}

TEST_F(SettingsLoad, ValuesComeFromTheSessionsSettingsText) {
    LinkedPlugin("[PLAYER_CACTUS_EFFECT]\r\n"
        "CactusLethal=1\r\n"
        "CactusHealthDamageModifier = -3\r\n"
        "[BUSH_EFFECT]\n"
        "TripCooldown=0x10\n"
        "[MISC]\n"
        "TripChance=40\n").Map(host);  // not its section: default
    EXPECT_TRUE(gSettings.CactusLethal);
    // The line ends in CR LF and has spaces around '=', and -3 is still read.
    EXPECT_EQ(gSettings.CactusHealthDamageModifier, -3);
    // TripCooldown=0x10 arrives as 16, so a hexadecimal value is read as a number.
    EXPECT_EQ(gSettings.TripCooldown, 16);
    EXPECT_EQ(gSettings.TripChance, 15);
    // Keys missing from the text keep their defaults, as TripChance does at 15 because it sits
    // under [MISC].
    EXPECT_EQ(gSettings.CactusChollaEffectDuration, 30);
}

TEST_F(SettingsLoad, ALaterLoadWithoutAFileGoesBackToTheDefaults) {
    LinkedPlugin("[BUSH_EFFECT]\nTripChance=40\n").Map(host);
    ASSERT_EQ(gSettings.TripChance, 40);
    // gSettings is global and still holds 40 from the previous load. The fixture's plugin, which
    // has no text, must set it back to the default.
    plugin.Map(host);
    EXPECT_EQ(gSettings.TripChance, 15);
}

TEST_F(SettingsLoad, OnlyThePluginsOwnFileExists) {
    LinkedPlugin("[BUSH_EFFECT]\nTripChance=40\n").Map(host);
    // Only kSettingsPath is answered from the session's text; any other file gives back the
    // fallback passed in, here 3.
    EXPECT_EQ(thornbrake::platform::ReadProfileInt("BUSH_EFFECT", "TripChance", 3, ".\\Other.ini"), 3);
    EXPECT_EQ(thornbrake::platform::ReadProfileInt("BUSH_EFFECT", "TripChance", 3, kSettingsPath), 40);
}

TEST(SettingsWithoutHost, ReadsAnswerTheFallbackAsDuringStaticInitialisation) {
    // With no host bound, every read gives back its fallback.
    ASSERT_EQ(BoundHostSeam(), nullptr);
    EXPECT_EQ(thornbrake::platform::ReadProfileInt("BUSH_EFFECT", "TripChance", 15, kSettingsPath), 15);
    EXPECT_EQ(thornbrake::platform::ReadProfileInt("MISC", "X", -4, kSettingsPath), -4);
}

}  // namespace
}  // namespace thornbrake::sim
