/*
 * Builds the texts players read about settings. FillNote replaces each {name} in a note with a
 * figure from the default effects, and Fill resolves the name: fixed special names first, then a
 * trip's chance, then a reaction's amount. The kill thresholds are found by SmallestKilling, which
 * runs EffectsOf again on defaults with one modifier changed. ValueNote picks one sentence per
 * setting key from the effects it is given, and throws for a key it has no sentence for.
 */
#include "app/settings/setting_notes.h"

#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "app/settings/effects_text.h"
#include "settings/setting_lookup.h"

namespace thornbrake::app {
namespace {

// The smallest modifier from which `kills` holds, with every other setting at
// its default; 0 if none up to the limit does.
int SmallestKilling(std::int32_t Settings::*modifier, const std::function<bool(const SettingsEffects&)>& kills) {
    // Each step copies the defaults, sets only this modifier and recomputes all effects, so a note
    // naming a kill threshold can cost up to 10,000 EffectsOf runs; the first m at which the
    // predicate holds is returned, and 0 ends up in the note when none does.
    constexpr int kLimit = 10'000;
    for (int m = 1; m <= kLimit; ++m) {
        Settings s = DefaultSettings();
        s.*modifier = m;
        if (kills(EffectsOf(s))) return m;
    }
    return 0;
}

std::string Part(const ReactionEffect& r, std::string_view part) {
    if (const AmountRange* amount = AmountOf(r, part)) return RangeText(*amount);
    // Reached only with a part other than health, stamina or dead_eye; a name such as
    // "cactus_fast" with no dot arrives here with an empty part and throws this message, not
    // Fill's.
    throw std::logic_error("no amount '" + std::string(part) + "' of a reaction");
}

std::string Fill(std::string_view name, const SettingsEffects& e) {
    // The fixed names are tested before any key lookup, so they never reach the reaction search.
    if (name == "lingering.seconds") return DurationText(e.lingeringAtLeastSeconds);
    if (name == "trip.holds") return DurationText(e.tripHoldsSeconds);
    if (name == "kill.hit_modifier") {
        return std::to_string(SmallestKilling(&Settings::CactusHealthDamageModifier,
                                              [](const SettingsEffects& x) { return x.characterHitCanKill; }));
    }
    if (name == "kill.moment_modifier") {
        return std::to_string(SmallestKilling(&Settings::CactusHealthDamageModifier,
                                              [](const SettingsEffects& x) { return x.characterMomentCanKill; }));
    }
    if (name == "horse_kill.hit_modifier") {
        return std::to_string(SmallestKilling(&Settings::CactusHorseHealthDamageModifier,
                                              [](const SettingsEffects& x) { return x.horseHitCanKill; }));
    }
    const std::size_t dot = name.find('.');
    const std::string_view key = name.substr(0, dot);
    // Without a dot the part is empty, so a trip key alone fails the chance test and falls through
    // to the reaction lookup.
    const std::string_view part = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    for (const TripChance& trip : e.trips) {
        if (trip.key == key && part == "chance") return ChanceText(trip);
    }
    if (const ReactionEffect* r = FindEffect(e, key)) return Part(*r, part);
    // Reached when the key is neither a trip nor a reaction.
    throw std::logic_error("a settings note names {" + std::string(name) + "}, which is no effect");
}

// Any nonzero value counts as on, -1 included.
std::string OnOff(std::int32_t raw) { return raw != 0 ? "on" : "off"; }

// "150-225 health at a walk or run, 100-150 creeping, 5 standing still".
std::string ByBand(const SettingsEffects& e, std::string_view fast, std::string_view slow, std::string_view still,
                   std::string_view part, std::string_view unit, std::string_view fastWords,
                   std::string_view slowWords, std::string_view stillWords) {
    // Only the first amount carries the unit word. The three keys must be reactions EffectsOf
    // builds, since FindEffect's results are dereferenced here without a check.
    return fmt::format("{} {} {}, {} {}, {} {}", Part(*FindEffect(e, fast), part), unit, fastWords,
                       Part(*FindEffect(e, slow), part), slowWords, Part(*FindEffect(e, still), part), stillWords);
}

std::string OnFoot(const SettingsEffects& e, std::string_view part, std::string_view unit) {
    return ByBand(e, "cactus_fast", "cactus_slow", "cactus_still", part, unit, "at a walk or run", "creeping",
                  "standing still");
}

std::string Mounted(const SettingsEffects& e, std::string_view part, std::string_view unit) {
    return ByBand(e, "horse_cactus_fast", "horse_cactus_slow", "horse_cactus_still", part, unit,
                  "at a canter or gallop", "at a walk or trot", "standing");
}

// A single killing hit is reported in preference to a killing moment; the leading "; " lets it be
// appended to a sentence, and "" appends nothing.
std::string Kills(const SettingsEffects& e) {
    if (e.characterHitCanKill) return "; one hit can kill although CactusLethal is off";
    if (e.characterMomentCanKill) return "; a cactus and a cholla at the same moment can kill although CactusLethal is off";
    return "";
}

}  // namespace

// Each '{' pairs with the next '}', so braces do not nest; a '}' with no '{' before it is copied
// as it stands.
std::string FillNote(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        // Text is only appended after both braces are found, so nothing is partly filled when this
        // throws.
        if (close == std::string_view::npos) throw std::logic_error("a settings note has an unclosed '{'");
        out.append(text.substr(at, open - at));
        // Always filled from the defaults' effects, whatever record the caller has in mind.
        out += Fill(text.substr(open + 1, close - open - 1), DefaultEffects());
        at = close + 1;
    }
    // Copies whatever follows the last placeholder, or the whole text when there was none.
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

// The amounts come from e, not from raw, so the caller must pass effects computed with raw already
// in the record; raw is used only for switch wording and the printed value.
std::string ValueNote(const SettingSpec& setting, std::int32_t raw, const SettingsEffects& e) {
    const std::string_view key = setting.key;
    std::string what;
    if (key == "CactusHealthDamageModifier") {
        what = "a cactus costs " + OnFoot(e, "health", "health") + ", and a cholla " +
               RangeText(FindEffect(e, "cholla_contact")->health) + Kills(e);
    } else if (key == "CactusStaminaDamageModifier") {
        what = "a cactus drains " + OnFoot(e, "stamina", "stamina");
    } else if (key == "CactusDeadEyeDamageModifier") {
        what = "a cactus drains " + OnFoot(e, "dead_eye", "dead-eye");
    } else if (key == "CactusChollaEffect" || key == "CactusChollaEffectDuration") {
        what = e.lingeringTicks > 0 ? fmt::format("a cholla's lingering effect hurts {} times, over at least {}",
                                                  e.lingeringTicks, DurationText(e.lingeringAtLeastSeconds))
                                    : std::string("a cholla leaves no lingering effect");
    } else if (key == "CactusLethal") {
        what = raw != 0 ? "cactus and cholla damage applies at any health"
                        : "cactus and cholla damage stops once health is 136 or less" + Kills(e);
    } else if (key == "CactusHorseHealthDamageModifier") {
        what = "a cactus costs the horse " + Mounted(e, "health", "health");
        if (e.horseHitCanKill) what += "; one hit can kill the horse although CactusHorseLethal is off";
    } else if (key == "CactusHorseStaminaDamageModifier") {
        what = "a cactus drains the horse " + Mounted(e, "stamina", "stamina");
    } else if (key == "CactusHorseLethal") {
        what = raw != 0 ? "the horse's cactus damage applies at any health, and a cholla costs it " +
                              RangeText(FindEffect(e, "horse_cholla")->health) + " health"
                        : "the horse's cactus damage stops at 65 or less, and a cholla does it no health damage";
    } else if (key == "TripChance") {
        what = "the chance of a trip is ";
        // Lists every trip entry with its chance, separated by commas, in the effects' order.
        for (std::size_t i = 0; i < e.trips.size(); ++i) {
            what += (i == 0 ? "" : ", ") + ChanceText(e.trips[i]) + " " + std::string(e.trips[i].what);
        }
    } else if (key == "TripCooldown") {
        what = "a trip holds every plant effect for " + DurationText(e.tripHoldsSeconds);
    } else if (key == "ToggleCactusInMission") {
        what = raw != 0 ? "cacti act in missions as outside them" : "in missions a cactus only draws a cry";
    } else if (key == "ToggleBushInMission") {
        what = raw != 0 ? "bushes act in missions as outside them" : "bushes are ignored in missions";
    } else {
        // Every key of the settings table needs a branch above, or this throws.
        throw std::logic_error("no note for " + std::string(key));
    }
    // A switch prints as "on (1)" or "off (0)", any other kind as the bare number, so a full note
    // reads "At 5: ...".
    const std::string value = setting.kind == SettingKind::Switch ? OnOff(raw) + " (" + std::to_string(raw) + ")"
                                                                  : std::to_string(raw);
    return "At " + value + ": " + what + ".";
}

}  // namespace thornbrake::app
