// What a settings record does, in sentences: one line per reaction, with the
// defaults' amounts beside any that differ, and the facts a player asks
// about. check-settings prints these lines, the page shows them, and the
// settings file's notes are made of the same phrases.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/settings/setting_effects.h"

namespace thornbrake::app {

struct EffectLine {
    std::string key;          // the reaction's or the fact's key
    std::string text;         // for players: "A cactus at a walk or run: 150-225 health (default 30-45)."
    std::string modders;      // the same in the rules' words
    bool changed = false;     // differs from what the defaults do
    bool warning = false;     // something a player would not expect (can kill, never trips, ...)
};

// "150-225 health, 16-23 stamina, 11-18 dead-eye", or what the reaction does
// when it costs nothing ("a cry only").
std::string AmountsText(const ReactionEffect& reaction);

// The reactions (those that can happen), then the facts: lingering,
// trips, what a trip holds, and whether a hit can kill.
std::vector<EffectLine> EffectLines(const SettingsEffects& effects, const SettingsEffects& defaults);

// The trip chance of one roll, "14 %": the rolls below the threshold of the
// 100 a roll of 1 to 100 can give.
std::string ChanceText(const TripChance& trip);

// {"reactions": [...], "trips": [...], "facts": {...}, "lines": [...]}:
// every amount as [low, high], as docs/cli.md describes.
nlohmann::json EffectsJson(const SettingsEffects& effects, const SettingsEffects& defaults);

}  // namespace thornbrake::app
