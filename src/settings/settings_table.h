// The thirteen settings in the order the plugin reads them: where each is
// found in the file, its value when absent, how it is used, and what a player
// is told about it. The plugin reads through this table; the tools render the
// commented settings file, the checker and the run reports from it.
//
// The plugin touches only the section, key and default, and only through
// constant indices, so the texts never reach the plugin's image.
#pragma once

#include <array>
#include <cstdint>

namespace thornbrake {

enum class SettingKind : std::uint8_t {
    AmountModifier,  // multiplies damage rolls (and is the amount in the still band)
    Switch,          // any non-zero value is on
    TickCount,       // lingering cholla ticks
    TripChance,      // base of the bush trip thresholds
    Cooldown,        // TripCooldown + 1 seconds after a trip; none when negative
};

struct SettingSpec {
    const char* section;
    const char* key;
    std::int32_t fallback;
    SettingKind kind;
    const char* meaning;  // one line
    const char* comment;  // the settings file's note on it, lines separated by '\n'
};

inline constexpr std::array<SettingSpec, 13> kSettingTable = {{
    {"PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the character's health damage from cacti and cholla.",
     "How much health your character loses in a cactus or a cholla cactus. The\n"
     "random hit amounts, rolled when the script starts, are multiplied by it and\n"
     "divided by 4: at 1 a hit costs 30-45 health when walking or running, 20-30\n"
     "when creeping; when standing still the damage is this value itself.\n"
     "0: no health damage (the cry and the pause remain).\n"
     "Negative: the damage amounts are negative and passed to the game as such."},
    {"PLAYER_CACTUS_EFFECT", "CactusStaminaDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the character's stamina drain from cacti.",
     "How much stamina a cactus drains, scaled the same way (16-23 when walking\n"
     "or running at 1).\n"
     "0: no stamina drain. Negative: the drain becomes a gain."},
    {"PLAYER_CACTUS_EFFECT", "CactusDeadEyeDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the character's dead-eye drain from cacti.",
     "How much dead-eye a cactus drains, scaled the same way (11-18 when walking\n"
     "or running at 1).\n"
     "0: no dead-eye drain. Negative: the drain becomes a gain."},
    {"PLAYER_CACTUS_EFFECT", "CactusChollaEffect", 1, SettingKind::Switch,
     "1: touching a cholla starts a lingering effect that keeps hurting; 0: it does not.",
     "On: touching a cholla cactus also starts a lingering effect that keeps\n"
     "hurting for a while: a cry, 8 health and 300 stamina each time, and the\n"
     "cores emptied (see CactusChollaEffectDuration).\n"
     "0: off; the cholla still hurts on contact."},
    {"PLAYER_CACTUS_EFFECT", "CactusChollaEffectDuration", 30, SettingKind::TickCount,
     "How many lingering cholla ticks follow a cholla contact (about half a second each).",
     "How many times the lingering cholla effect hurts after the last contact,\n"
     "once per script turn with a pause of half a second each (30: about 15 s).\n"
     "0 or negative: the lingering effect ends at once, without hurting."},
    {"PLAYER_CACTUS_EFFECT", "CactusLethal", 0, SettingKind::Switch,
     "1: cactus and cholla damage can kill; 0: it stops while health is 136 or less.",
     "0: cactus and cholla damage to your character is withheld while its\n"
     "health is 136 or less, so a cactus cannot kill (the cry and the stamina\n"
     "and dead-eye drains remain).\n"
     "On: the damage applies at any health."},
    {"HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the horse's health damage from cacti.",
     "How much health a horse loses when you ride it into a cactus: the random\n"
     "hit amounts are multiplied by it and divided by 4 (13-21 at a canter or\n"
     "gallop at 1); when the horse stands still the damage is this value itself.\n"
     "0: no health damage (the horse is still agitated).\n"
     "Negative: the damage amounts are negative and passed to the game as such."},
    {"HORSE_CACTUS_EFFECT", "CactusHorseStaminaDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the horse's stamina drain from cacti.",
     "How much stamina the horse loses, scaled the same way (18-31 at a canter\n"
     "or gallop at 1).\n"
     "0: no stamina drain. Negative: the drain becomes a gain."},
    {"HORSE_CACTUS_EFFECT", "CactusHorseLethal", 0, SettingKind::Switch,
     "1: cactus damage can kill the horse; 0: it stops while the horse's health is 65 or less.",
     "0: cactus damage to the horse is withheld while its health is 65 or less,\n"
     "and a cholla cactus does the horse no health damage.\n"
     "On: the damage applies at any health."},
    {"BUSH_EFFECT", "TripChance", 15, SettingKind::TripChance,
     "Chance in percent of tripping when running through a bush (doubled when walking exhausted).",
     "The chance, in percent, of tripping when running through certain bushes.\n"
     "Some bushes use a half or two thirds of it; walking while exhausted\n"
     "(stamina 10 or less) uses twice this value.\n"
     "0 or negative: you never trip (the short check pause remains)."},
    {"BUSH_EFFECT", "TripCooldown", 4, SettingKind::Cooldown,
     "After a trip, all plant effects pause for TripCooldown + 1 seconds; none when negative.",
     "After a trip, all plant effects pause for TripCooldown + 1 seconds.\n"
     "0: one second. Negative: no pause."},
    {"MISC", "ToggleCactusInMission", 0, SettingKind::Switch,
     "1: cacti hurt during missions too; 0: they only draw a cry (cholla never acts in missions).",
     "0: during a mission a cactus only makes your character cry out, and a\n"
     "horse in a cactus is only agitated.\n"
     "On: cactus contact acts in missions as it does outside them.\n"
     "Either way, a cholla cactus does nothing during a mission."},
    {"MISC", "ToggleBushInMission", 0, SettingKind::Switch,
     "1: bushes can trip during missions too; 0: they are ignored in missions.",
     "0: bushes are ignored during a mission.\n"
     "On: bushes act in missions as they do outside them."},
}};

}  // namespace thornbrake
