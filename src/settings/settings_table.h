// The thirteen settings in the order the plugin reads them: where each is
// found in the file, its value when absent, how it is used, and what a player
// is told about it. The plugin reads through this table; the tools render the
// commented settings file, the checker and the run reports from it.
//
// The plugin touches only the section, key and default, and only through
// constant indices, so the texts never reach the plugin's image. A number a
// text tells ("{cactus_fast.health}") is filled in from the plugin's own
// rules where the text is shown (app/settings/setting_notes.h), so that no
// text can claim an amount the rules do not give.
#pragma once

#include <array>
#include <cstdint>

namespace thornbrake {

// Tells the tools how a value is used; the static_assert in settings.cpp holds the Switch entries
// at places 3, 5, 8, 11 and 12.
enum class SettingKind : std::uint8_t {
    // Used by the five entries at places 0, 1, 2, 6 and 7.
    AmountModifier,  // multiplies damage rolls (and is the amount in the still band)
    // SettingsFromReads turns these into bool with != 0, so 2 and -1 are on as well;
    // SettingReading still keeps the raw number.
    Switch,          // any non-zero value is on
    TickCount,       // lingering cholla ticks
    TripChance,      // base of the bush trip thresholds
    // The default 4 pauses for 5 seconds, 0 for 1 second, and -1 for none.
    Cooldown,        // TripCooldown + 1 seconds after a trip; none when negative
};

// A constexpr aggregate of string literals and numbers, so LoadSettings can copy one entry into a
// constexpr SettingSpec through a constant index.
struct SettingSpec {
    // The entries of one section must stand together in the table, or the static_assert in
    // setting_lookup.cpp fails to compile.
    const char* section;
    // Spelled like the Settings field it fills; FindSetting matches it regardless of case.
    const char* key;
    // Returned by the profile read when the key is absent or its value is empty; for a switch, 0
    // means off.
    std::int32_t fallback;
    SettingKind kind;
    const char* meaning;  // one line
    // The last line carries no trailing '\n'.
    const char* comment;  // the settings file's note on it, lines separated by '\n'
};

// The order here is the read order. Places 0 to 12 must line up with the indices SettingsFromReads
// passes and with the field order of Settings. The extent 13 also fixes the span size
// TypedSettings takes. The sections run PLAYER_CACTUS_EFFECT (six entries), HORSE_CACTUS_EFFECT
// (three), BUSH_EFFECT (two) and MISC (two).
inline constexpr std::array<SettingSpec, 13> kSettingTable = {{
    {"PLAYER_CACTUS_EFFECT", "CactusHealthDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the health your character loses to a cactus and to a cholla's touch.",
     "How much health your character loses to a cactus or a cholla cactus. The\n"
     "hit amounts, chosen when the game starts, are multiplied by it and divided\n"
     "by 4: at 1 a cactus costs {cactus_fast.health} health at a walk or run and {cactus_slow.health} when\n"
     "creeping, and a cholla {cholla_contact.health} at any speed; standing still in a cactus\n"
     "costs this value itself.\n"
     "Damage stops once health is 136 or less (see CactusLethal), but a hit that\n"
     "starts above 136 lands in full: from {kill.hit_modifier} up one hit can kill, and from\n"
     "{kill.moment_modifier} up a cactus and a cholla touched at the same moment can.\n"
     "0: no health damage from a cactus or a cholla's touch (the cry, the drains\n"
     "and the pause remain); the lingering cholla ticks still cost 8 each.\n"
     "Negative: the amounts are negative and passed to the game as such."},
    {"PLAYER_CACTUS_EFFECT", "CactusStaminaDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the stamina a cactus drains (a cholla's 300 is fixed).",
     "How much stamina a cactus drains, scaled the same way: {cactus_fast.stamina} at a walk\n"
     "or run, {cactus_slow.stamina} when creeping, this value itself when standing still.\n"
     "0: a cactus drains no stamina; a cholla still drains 300 on contact and 300\n"
     "with each lingering tick. Negative: the drain is passed to the game as a gain."},
    {"PLAYER_CACTUS_EFFECT", "CactusDeadEyeDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the dead-eye a cactus drains (a cholla's 300 is fixed).",
     "How much dead-eye a cactus drains, scaled the same way: {cactus_fast.dead_eye} at a walk\n"
     "or run, {cactus_slow.dead_eye} when creeping, this value itself when standing still.\n"
     "0: a cactus drains no dead-eye; a cholla still drains 300 on contact.\n"
     "Negative: the drain is passed to the game as a gain."},
    {"PLAYER_CACTUS_EFFECT", "CactusChollaEffect", 1, SettingKind::Switch,
     "On: a cholla's touch starts a lingering effect that keeps hurting; off: it does not.",
     "On: touching a cholla cactus also starts a lingering effect that keeps\n"
     "hurting for a while (see CactusChollaEffectDuration): each time a cry, 8\n"
     "health and 300 stamina, and the cores emptied. It starts, and its ticks\n"
     "hurt, only while health is above 136 or with CactusLethal on; at 136 or\n"
     "less a tick is a cry only.\n"
     "0: off; the cholla still hurts on contact."},
    {"PLAYER_CACTUS_EFFECT", "CactusChollaEffectDuration", 30, SettingKind::TickCount,
     "How many times the lingering cholla effect hurts after the last touch (at least half a second apart).",
     "How many times the lingering cholla effect hurts after the last contact,\n"
     "with at least half a second between two: 30 lasts at least {lingering.seconds}, longer\n"
     "when other plants hold the effects meanwhile. Every contact starts the\n"
     "count again, and the effect goes on while riding and during missions.\n"
     "0 or negative: the lingering effect ends at once, without hurting."},
    {"PLAYER_CACTUS_EFFECT", "CactusLethal", 0, SettingKind::Switch,
     "On: cactus and cholla damage applies at any health; off: it stops once health is 136 or less.",
     "0: cactus and cholla damage to your character stops once its health is 136\n"
     "or less. A hit that starts above 136 still lands in full, so strong damage\n"
     "settings can kill (see CactusHealthDamageModifier). At 136 or less a cactus\n"
     "still draws a cry and drains stamina and dead-eye, with no pause between\n"
     "touches: the drains come again every moment of contact.\n"
     "On: the damage applies at any health."},
    {"HORSE_CACTUS_EFFECT", "CactusHorseHealthDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the health the horse loses to a cactus (and to a cholla with CactusHorseLethal on).",
     "How much health a horse loses when you ride it into a cactus: the hit\n"
     "amounts are multiplied by it and divided by 4 ({horse_cactus_fast.health} at a canter or\n"
     "gallop at 1, {horse_cactus_slow.health} at a walk or trot); when the horse stands still the\n"
     "damage is this value itself. Damage stops once the horse's health is 65\n"
     "or less (see CactusHorseLethal), but a hit that starts above 65 lands in\n"
     "full: from {horse_kill.hit_modifier} up one hit can kill the horse.\n"
     "0: no health damage (the horse is still agitated and drained).\n"
     "Negative: the damage amounts are negative and passed to the game as such."},
    {"HORSE_CACTUS_EFFECT", "CactusHorseStaminaDamageModifier", 1, SettingKind::AmountModifier,
     "Scales the stamina the horse loses to a cactus (a cholla's 500 is fixed).",
     "How much stamina the horse loses in a cactus, scaled the same way\n"
     "({horse_cactus_fast.stamina} at a canter or gallop at 1, {horse_cactus_slow.stamina} at a walk or trot).\n"
     "0: a cactus drains no stamina; a cholla still drains 500 from the horse\n"
     "three times (twice with CactusHorseLethal on).\n"
     "Negative: the drain is passed to the game as a gain."},
    {"HORSE_CACTUS_EFFECT", "CactusHorseLethal", 0, SettingKind::Switch,
     "On: cactus and cholla damage can reach the horse at any health; off: cactus damage stops at 65 or less, a cholla does none.",
     "0: cactus damage to the horse stops once its health is 65 or less (a hit\n"
     "that starts above 65 still lands in full), and a cholla does the horse no\n"
     "health damage at any health.\n"
     "On: cactus damage applies at any health, and a cholla hits the horse's\n"
     "health twice, whatever its health."},
    {"BUSH_EFFECT", "TripChance", 15, SettingKind::TripChance,
     "The chance of tripping in a bush, against a draw of 1 to 100 (15: {trip_run.chance} a draw at a run).",
     "The chance of tripping in certain bushes. While a bush is in reach at a run\n"
     "(or walking exhausted: stamina 10 or less), a number from 1 to 100 is drawn\n"
     "about every tenth of a second, one draw however many bushes are there, and\n"
     "the character trips when it is below the chance: at 15 that is {trip_run.chance} a\n"
     "draw at a run and {trip_walk_exhausted.chance} walking exhausted (twice the chance). The slower a\n"
     "bush is crossed, the more draws it gets. Two kinds of bush use two thirds\n"
     "and half of the chance at a run ({trip_run_c.chance} and {trip_run_d.chance} a draw). Below 2 nothing\n"
     "trips at a run, and below 4 the half-chance bushes never trip. Whether 100\n"
     "can be drawn is the game's choice.\n"
     "0 or negative: you never trip (each draw still holds the plant effects for\n"
     "a tenth of a second)."},
    {"BUSH_EFFECT", "TripCooldown", 4, SettingKind::Cooldown,
     "After a trip, all plant effects pause for TripCooldown + 1 seconds; none when negative.",
     "After a trip, every plant effect pauses for this many seconds plus one, on\n"
     "top of the tenth of a second of the draw: 4 holds them {trip.holds}.\n"
     "0: one second. Negative: no pause."},
    {"MISC", "ToggleCactusInMission", 0, SettingKind::Switch,
     "On: cacti hurt during missions too; off: they only draw a cry, and agitate the horse.",
     "0: during a mission a cactus only makes your character cry out, and a\n"
     "horse in a cactus is only agitated (for 3 seconds).\n"
     "On: cactus contact acts in missions as it does outside them.\n"
     "Either way a cholla does nothing on contact during a mission, but a\n"
     "lingering effect started before it keeps hurting at full strength."},
    {"MISC", "ToggleBushInMission", 0, SettingKind::Switch,
     "On: bushes can trip during missions too; off: they are ignored in missions.",
     "0: bushes are ignored during a mission.\n"
     "On: bushes act in missions as they do outside them."},
}};

}  // namespace thornbrake
