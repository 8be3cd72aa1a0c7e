// The settings' texts as players read them: the table's notes with their
// numbers filled in from the plugin's rules, and what a value a player chose
// does ("At 5: a cactus costs 150-225 health at a walk or run ...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings/setting_effects.h"
#include "settings/settings_table.h"

namespace thornbrake::app {

// `text` with every "{...}" filled in from what the default settings do:
//   {REACTION.health}, {REACTION.stamina}, {REACTION.dead_eye}  "30-45"
//   {TRIP.chance}                                             "14 %"
//   {lingering.seconds}, {trip.holds}                         "15 s"
//   {kill.hit_modifier}, {kill.moment_modifier}, {horse_kill.hit_modifier}
//     the smallest modifier from which one hit (or a cactus and a cholla at
//     once) can kill although the lethal switch is off.
// Throws std::logic_error for a name it does not know.
std::string FillNote(std::string_view text);

// What `setting` at `raw` does in the record whose effects are `effects`,
// one sentence for players: "At 5: a cactus costs 150-225 health at a walk
// or run, 100-150 creeping, 5 standing still, and a cholla 150-225; one hit
// can kill although CactusLethal is off."
std::string ValueNote(const SettingSpec& setting, std::int32_t raw, const SettingsEffects& effects);

}  // namespace thornbrake::app
