/*
 * Turns a computed SettingsEffects into sentences and JSON, always set against a second
 * SettingsEffects for the defaults. EffectLines gives one line per reaction that can happen, then
 * the trip chances, the trip hold and the cholla lingering. After those come one line per switch
 * that differs and the warnings for hits that can kill. A line is marked changed when it differs
 * from the defaults', and warning for outcomes a player would not expect. EffectsJson lays out the
 * raw reactions, trips and facts beside those same lines.
 */
#include "app/settings/effects_text.h"

#include <fmt/format.h>

#include "hazards/bands.h"

namespace thornbrake::app {
namespace {

// RangeText gives the range itself and the unit word follows it, as in "150-225 health".
std::string Part(const AmountRange& range, std::string_view what) {
    return RangeText(range) + " " + std::string(what);
}

// Only a range that is 0 at both ends counts as no cost, and such parts are left out of
// AmountsText.
bool Zero(const AmountRange& range) { return range.low == 0 && range.high == 0; }

std::string Capitalised(std::string text) {
    // Only an ASCII lowercase first letter is raised; any other first character is kept as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

nlohmann::json RangeJson(const AmountRange& range) { return nlohmann::json::array({range.low, range.high}); }

// "14 % at a run, 9 % at a run through ..., ...", or the chances alone.
std::string TripsText(const SettingsEffects& e, bool named) {
    std::string text;
    for (const TripChance& trip : e.trips) {
        // With named, each trip's what follows its chance. Without it there are only the chances,
        // as used inside "(default ...)".
        text += (text.empty() ? "" : ", ") + ChanceText(trip) + (named ? " " + std::string(trip.what) : "");
    }
    return text;
}

}  // namespace

std::string AmountsText(const ReactionEffect& r) {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    // Parts are joined with commas in a fixed order (health, stamina, dead-eye), skipping any that
    // are zero.
    if (!Zero(r.health)) add(Part(r.health, "health"));
    if (!Zero(r.stamina)) add(Part(r.stamina, "stamina"));
    if (!Zero(r.deadEye)) add(Part(r.deadEye, "dead-eye"));
    // With no cost at all the reaction's fixed wording stands in, or "nothing" when it has none.
    if (text.empty()) return std::string(r.fixed.empty() ? "nothing" : r.fixed);
    return text;
}

std::string ChanceText(const TripChance& trip) { return fmt::format("{} %", trip.rollsThatTrip); }

std::vector<EffectLine> EffectLines(const SettingsEffects& e, const SettingsEffects& d) {
    std::vector<EffectLine> lines;
    for (const ReactionEffect& r : e.reactions) {
        if (!r.happens) continue;
        const ReactionEffect* was = FindEffect(d, r.key);
        const std::string amounts = AmountsText(r);
        // A reaction the defaults lack, or one that cannot happen under them, is compared as "does
        // not happen".
        const std::string before = was != nullptr && was->happens ? AmountsText(*was) : std::string("does not happen");
        EffectLine line{std::string(r.key), Capitalised(std::string(r.what)) + ": " + amounts, std::string(r.modders)};
        // Changed compares the worded amounts, so two ranges that are worded the same count as
        // unchanged.
        line.changed = before != amounts;
        if (line.changed) line.text += " (default " + before + ")";
        line.text += ".";
        lines.push_back(std::move(line));
    }

    const std::string trips = TripsText(e, true);
    EffectLine tripLine{"trip_chances", "The chance a bush trips you, each draw: " + trips + ".",
                        "per trip roll (1 to 100; whether 100 can come is the game's): upper band A/B/E, C, D; "
                        "lower band, any group"};
    tripLine.changed = trips != TripsText(d, true);
    // Inserting at size - 1 puts the default before the sentence's closing full stop.
    if (tripLine.changed) tripLine.text.insert(tripLine.text.size() - 1, " (default " + TripsText(d, false) + ")");
    // Any trip chance of 0 % flags the line, since that draw can then never trip.
    for (const TripChance& trip : e.trips) tripLine.warning = tripLine.warning || trip.rollsThatTrip == 0;
    lines.push_back(std::move(tripLine));

    EffectLine hold{"trip_holds", "After a trip no plant does anything for " + DurationText(e.tripHoldsSeconds) + ".",
                    "the evaluation's 0.1 s wait, then TripCooldown + 1 waits of 1 s (none when negative)"};
    // Here changed compares seconds, not text as the reaction lines do.
    hold.changed = e.tripHoldsSeconds != d.tripHoldsSeconds;
    if (hold.changed) hold.text.insert(hold.text.size() - 1, " (default " + DurationText(d.tripHoldsSeconds) + ")");
    // A hold of a minute or more is flagged.
    hold.warning = e.tripHoldsSeconds >= 60.0;
    lines.push_back(std::move(hold));

    EffectLine linger{"lingering",
                      e.lingeringTicks > 0
                          ? fmt::format("A cholla's lingering effect hurts {} times after the last contact, over at "
                                        "least {}.",
                                        e.lingeringTicks, DurationText(e.lingeringAtLeastSeconds))
                          : std::string("A cholla leaves no lingering effect."),
                      "CactusChollaEffectDuration ticks, each waiting 0.5 s, re-armed by every contact"};
    // Only the tick count decides changed, and this line gets no "(default ...)".
    linger.changed = e.lingeringTicks != d.lingeringTicks;
    // It is flagged when the lingering lasts at least 600 s, ten minutes.
    linger.warning = e.lingeringAtLeastSeconds >= 600.0;
    lines.push_back(std::move(linger));

    // The switches a player may have turned, each a sentence when it differs
    // from the defaults.
    const struct {
        const char* key;
        bool mine;
        bool theirs;
        const char* on;
        const char* off;
    } switches[] = {
        {"lethal", e.lethal, d.lethal,
         "Cactus and cholla damage reaches you at any health: a cactus can kill you.",
         "Cactus and cholla damage stops once your health is 136 or less."},
        {"horse_lethal", e.horseLethal, d.horseLethal,
         "Cactus damage reaches your horse at any health, and a cholla wounds it: a cactus can kill it.",
         "Cactus damage to your horse stops once its health is 65 or less, and a cholla does it no harm."},
        {"cactus_in_missions", e.cactusInMissions, d.cactusInMissions,
         "During missions cacti hurt you and your horse as they do outside them.",
         "During missions a cactus only draws a cry, and only agitates your horse."},
        {"bushes_in_missions", e.bushesInMissions, d.bushesInMissions,
         "During missions bushes can trip you as they do outside them.", "During missions bushes are ignored."},
    };
    // A switch at its default says nothing. One that differs adds its on or off sentence, marked
    // changed but not warning.
    for (const auto& s : switches) {
        if (s.mine == s.theirs) continue;
        lines.push_back({s.key, s.mine ? s.on : s.off, "a switch changed from its default", true, false});
    }

    if (e.characterHitCanKill || e.characterMomentCanKill) {
        EffectLine kill{"character_can_die", "", "CactusLethal off withholds damage only at a pass's snapshot health of 136 or less"};
        // When a single hit can kill, that is what is told; the two plants touched at one moment
        // are told only when no single hit can kill.
        kill.text = e.characterHitCanKill
                        ? fmt::format("One hit can cost up to {} health, so a cactus can kill you although "
                                      "CactusLethal is off: damage stops only once health is 136 or less.",
                                      e.largestCharacterHit)
                        : fmt::format("A cactus and a cholla touched at the same moment can cost up to {} health "
                                      "together, so they can kill you although CactusLethal is off.",
                                      e.largestCharacterMoment);
        // Both flags are set, so this line always counts as changed and as a warning.
        kill.changed = kill.warning = true;
        lines.push_back(std::move(kill));
    }
    if (e.horseHitCanKill) {
        // The horse line is built as changed and warning, like the character's.
        lines.push_back({"horse_can_die",
                         fmt::format("One hit can cost the horse up to {} health, so a cactus can kill it although "
                                     "CactusHorseLethal is off: its damage stops only once its health is 65 or less.",
                                     e.largestHorseHit),
                         "CactusHorseLethal off withholds damage only at a snapshot horse health of 65 or less", true,
                         true});
    }
    return lines;
}

nlohmann::json EffectsJson(const SettingsEffects& e, const SettingsEffects& d) {
    nlohmann::json reactions = nlohmann::json::array();
    for (const ReactionEffect& r : e.reactions) {
        reactions.push_back({{"key", r.key},
                             {"what", r.what},
                             {"modders", r.modders},
                             {"who", r.actor == EffectActor::Character ? "character" : "horse"},
                             {"happens", r.happens},
                             {"health", RangeJson(r.health)},
                             {"stamina", RangeJson(r.stamina)},
                             {"dead_eye", RangeJson(r.deadEye)},
                             {"holds_seconds", r.holdsSeconds},
                             {"fixed", r.fixed}});
    }
    nlohmann::json trips = nlohmann::json::array();
    for (const TripChance& t : e.trips) {
        trips.push_back({{"key", t.key},
                         {"what", t.what},
                         {"threshold", t.threshold},
                         {"rolls_that_trip", t.rollsThatTrip}});
    }
    nlohmann::json lines = nlohmann::json::array();
    // The lines are worked out again here by EffectLines, so the JSON holds the same text as the
    // sentences.
    for (const EffectLine& line : EffectLines(e, d)) {
        lines.push_back({{"key", line.key}, {"text", line.text}, {"modders", line.modders}, {"changed", line.changed},
                         {"warning", line.warning}});
    }
    // The facts sit beside the lines, so a reader of the JSON can use the numbers without parsing
    // sentences.
    return {{"reactions", reactions},
            {"trips", trips},
            {"facts",
             {{"largest_character_hit", e.largestCharacterHit},
              {"character_hit_can_kill", e.characterHitCanKill},
              {"largest_character_moment", e.largestCharacterMoment},
              {"character_moment_can_kill", e.characterMomentCanKill},
              {"largest_horse_hit", e.largestHorseHit},
              {"horse_hit_can_kill", e.horseHitCanKill},
              {"lingering_ticks", e.lingeringTicks},
              {"lingering_at_least_seconds", e.lingeringAtLeastSeconds},
              {"trip_holds_seconds", e.tripHoldsSeconds},
              {"lethal", e.lethal},
              {"horse_lethal", e.horseLethal},
              {"cactus_in_missions", e.cactusInMissions},
              {"bushes_in_missions", e.bushesInMissions}}},
            {"lines", lines}};
}

}  // namespace thornbrake::app
