/*
 * Builds the run's fixed list of figures and fills it from the unfolded reactions, the missed
 * contacts, the duration and how the run ended. EmptySummary fixes every key, label and position,
 * with each value at zero. Summarize starts from that list and only adds to values, finding each
 * figure by its key, so every run yields the same figures in the same order. FigureIndex finds a
 * figure by key, and Shown rounds a value the way it is printed.
 */
#include "report/summary.h"

#include <cstdlib>

#include <fmt/format.h>

namespace thornbrake::report {

// Formats with a fixed number of decimals and parses the text back, so the result is the double
// nearest the printed digits: 1.96 with one decimal prints "2.0" and gives 2.0.
double Shown(double value, int decimals) {
    return std::strtod(fmt::format("{:.{}f}", value, decimals).c_str(), nullptr);
}

// A linear scan that returns the first figure whose key matches; the keys EmptySummary lists are
// distinct, so the first match is the only one.
std::optional<std::size_t> FigureIndex(const Summary& summary, std::string_view key) {
    for (std::size_t i = 0; i < summary.size(); ++i) {
        if (summary[i].key == key) return i;
    }
    return std::nullopt;
}

// Every value starts at 0.0 and Summarize only adds to it. The first-glance ranks 1 to 4 go to
// health lost, trips, death and horse health lost, in that order.
Summary EmptySummary() {
    constexpr Better kLower = Better::Lower;
    constexpr Better kHigher = Better::Higher;
    constexpr Better kNeither = Better::Neither;
    constexpr Who kChar = Who::Character;
    constexpr Who kHorse = Who::Horse;
    constexpr Who kWorld = Who::World;
    // The key, the modders' label, the players' name and line, which way is
    // better for the player, its place at first glance (0: none), whose,
    // decimals, and whether it adds single-precision amounts.
    const auto figure = [](std::string_view key, std::string_view label, std::string_view plain,
                           std::string_view explain, Better better, int glance, Who who, int decimals,
                           bool single = false) {
        // The arguments are placed in Figure's member order, which differs from the parameter
        // order: who and decimals come before the zero value, and the players' texts come after
        // singlePrecision.
        return Figure{key, label, who, decimals, 0.0, single, plain, explain, better, glance};
    };
    return {
        figure("cactus_hits", "cactus hits on foot", "Cactus hits",
            "Times a cactus hurt your character on foot.", kLower, 0, kChar, 0),
        figure("cactus_soft_hits", "softened cactus contacts", "Cactus touches at low health",
            "Times a cactus only drained stamina and dead-eye, because health was 136 or less.", kNeither, 0, kChar,
            0),
        figure("mission_cries", "cactus cries in missions", "Cactus cries in missions",
            "Times a cactus only made your character cry out, during a mission.", kNeither, 0, kChar, 0),
        figure("cholla_contacts", "cholla contacts", "Cholla touches",
            "Times a cholla hurt or drained your character on contact.", kLower, 0, kChar, 0),
        figure("cholla_ticks", "cholla lingering ticks", "Lingering cholla hurts",
            "Times the lingering effect of a cholla struck your character after a touch.", kLower, 0, kChar, 0),
        figure("trip_evaluations", "bush trip evaluations", "Chances to trip",
            "Times a bush in reach gave your character a chance to trip.", kNeither, 0, kChar, 0),
        figure("trips", "trips", "Trips", "Times your character tripped in a bush and fell.", kLower, 2, kChar, 0),
        figure("trips_per_minute", "trips per minute", "Trips per minute", "Trips per minute of the whole run.", kLower,
            0, kChar, 2),
        figure("pain_cries", "pain cries", "Cries of pain", "Times the plants made your character cry out in pain.",
            kNeither, 0, kChar, 0),
        figure("health_lost", "health lost", "Health lost",
            "Health the plants took from your character while alive, over the whole run.", kLower, 1, kChar, 0),
        figure("stamina_drained", "stamina drained", "Stamina drained",
            "Stamina the plants drained from your character while alive.", kLower, 0, kChar, 0, true),
        figure("dead_eye_drained", "dead-eye drained", "Dead-eye drained",
            "Dead-eye the plants drained from your character while alive.", kLower, 0, kChar, 0, true),
        figure("final_health", "health at the end", "Health at the end", "Your character's health when the run ends.",
            kHigher, 0, kChar, 0),
        figure("died", "died (1 = yes)", "Death", "Whether your character dies in this run, and when.", kLower, 3, kChar,
            0),
        figure("reactions_on_body", "reactions on the body after death", "Plant effects on the body",
            "Times a plant still acted on your character's body after death; they count nowhere else.", kNeither, 0,
            kChar, 0),
        figure("horse_cactus_hits", "horse cactus hits", "Horse cactus hits", "Times a cactus hurt your horse.", kLower,
            0, kHorse, 0),
        figure("horse_agitations", "horse agitations", "Horse agitated",
            "Times a plant agitated your horse; every hit on it agitates it too.", kLower, 0, kHorse, 0),
        figure("horse_cholla_hits", "horse cholla hits", "Horse cholla touches", "Times a cholla struck your horse.",
            kLower, 0, kHorse, 0),
        figure("horse_health_lost", "horse health lost", "Horse health lost",
            "Health the plants took from your horse while it was alive.", kLower, 4, kHorse, 0),
        figure("horse_stamina_drained", "horse stamina drained", "Horse stamina drained",
            "Stamina the plants drained from your horse while it was alive.", kLower, 0, kHorse, 0, true),
        figure("horse_final_health", "horse health at the end", "Horse health at the end",
            "Your horse's health when the run ends.", kHigher, 0, kHorse, 0),
        figure("horse_reactions_on_body", "horse reactions on its body", "Plant effects on the horse's body",
            "Times a plant still acted on your horse after its death; they count nowhere else.", kNeither, 0, kHorse,
            0),
        figure("held_seconds", "plant effects held by waits (s)", "Time the plugin was busy (s)",
            "Seconds the plugin spent on reactions; meanwhile no other plant could act.", kNeither, 0, kWorld, 1),
        figure("cool_down_seconds", "of which trip cool-down (s)", "Pause after trips (s)",
            "Of that time, the seconds every plant paused after a trip.", kNeither, 0, kWorld, 1),
        figure("missed_contacts", "plants passed in reach, missed", "Plants in reach, untouched",
            "Plants your character or horse came within reach of that did nothing.", kNeither, 0, kWorld, 0),
        figure("missed_while_waiting", "of which while the plugin waited", "Untouched while the plugin was busy",
            "Of those, the ones reached while the plugin was busy with another reaction.", kNeither, 0, kWorld, 0),
        figure("missed_out_of_band", "of which at a speed in no band", "Untouched at a speed the plugin ignores",
            "Of those, the ones reached at a speed at which the plugin does nothing.", kNeither, 0, kWorld, 0),
    };
}

// Each reaction is counted by its repeats, and its cries and applied changes are summed. Missed
// contacts, waits, the trip rate and the end state are added after the loop.
Summary Summarize(const std::vector<Reaction>& reactions, const std::vector<MissedContact>& missed, double seconds,
                  const RunEnd& end) {
    Summary summary = EmptySummary();
    // Adds to every figure with that key; a key that no figure has changes nothing.
    auto add = [&summary](std::string_view key, double amount) {
        for (Figure& figure : summary) {
            if (figure.key == key) figure.value += amount;
        }
    };
    // Times are added in whole milliseconds and divided once.
    std::int64_t heldMs = 0;
    std::int64_t coolDownMs = 0;
    for (const Reaction& e : reactions) {
        // A reaction that holds several repeats counts as that many in its kind's figures.
        const double n = e.repeats;
        // What still happens to a body counts apart from the living's figures;
        // the plugin's waits count all the same.
        heldMs += e.heldMs;
        coolDownMs += e.coolDownMs;
        // The continue skips the kind counts, the pain cries and the vital losses below, so a
        // reaction on a body shows only in its on-body figure and in the waits.
        if (e.onBody) {
            add(WhoOf(e.kind) == Who::Horse ? "horse_reactions_on_body" : "reactions_on_body", n);
            continue;
        }
        // Some kinds feed two figures. A Trip adds to both trips and trip evaluations, so
        // evaluations equal trips plus failed rolls: 2 trips and 3 failed rolls give 2 and 5.
        // Every horse hit also counts as an agitation, alongside HorseAgitated itself.
        switch (e.kind) {
            case ReactionKind::CactusHit: add("cactus_hits", n); break;
            case ReactionKind::CactusSoftHit: add("cactus_soft_hits", n); break;
            case ReactionKind::CactusMissionCry: add("mission_cries", n); break;
            case ReactionKind::ChollaHit:
            case ReactionKind::ChollaWeakHit: add("cholla_contacts", n); break;
            case ReactionKind::ChollaTick:
            case ReactionKind::ChollaTickCry: add("cholla_ticks", n); break;
            case ReactionKind::Trip:
                add("trips", n);
                add("trip_evaluations", n);
                break;
            case ReactionKind::TripRollFailed: add("trip_evaluations", n); break;
            case ReactionKind::HorseCactusHit:
            case ReactionKind::HorseCactusSoftHit:
                add("horse_cactus_hits", n);
                add("horse_agitations", n);
                break;
            case ReactionKind::HorseAgitated: add("horse_agitations", n); break;
            case ReactionKind::HorseChollaHit:
                add("horse_cholla_hits", n);
                add("horse_agitations", n);
                break;
        }
        // Cries and applied changes are already totals over the reaction's repeats, so unlike the
        // counts above they are not multiplied by n.
        add("pain_cries", e.cries);
        // Applied changes are negative when a vital falls, so negating them makes losses positive:
        // an applied.health of -35 adds 35 to health lost. The horse has no dead-eye figure, so
        // its deadEye is not added.
        if (WhoOf(e.kind) == Who::Horse) {
            add("horse_health_lost", static_cast<double>(-e.applied.health));
            add("horse_stamina_drained", -e.applied.stamina);
        } else {
            add("health_lost", static_cast<double>(-e.applied.health));
            add("stamina_drained", -e.applied.stamina);
            add("dead_eye_drained", -e.applied.deadEye);
        }
    }
    // Each plant adds one to the total and one to exactly one breakdown, either Waiting or any
    // other reason, so the two breakdowns sum to the total.
    for (const MissedContact& m : missed) {
        add("missed_contacts", 1.0);
        add(m.reason == MissReason::Waiting ? "missed_while_waiting" : "missed_out_of_band", 1.0);
    }
    // The millisecond totals become seconds here: 12345 ms gives 12.345 s.
    add("held_seconds", static_cast<double>(heldMs) / 1000.0);
    add("cool_down_seconds", static_cast<double>(coolDownMs) / 1000.0);
    // The trip rate is derived only after all trips are counted: 3 trips in a 90-second run give 3
    // x 60 / 90 = 2.0. A duration of zero or less gives 0 instead of a division.
    double trips = 0.0;
    for (const Figure& figure : summary) {
        if (figure.key == "trips") trips = figure.value;
    }
    add("trips_per_minute", seconds > 0.0 ? trips * 60.0 / seconds : 0.0);
    // The end figures come from how the run ended, not from the reactions; died is 1.0 or 0.0.
    add("final_health", end.vitals.character.health);
    add("died", end.died ? 1.0 : 0.0);
    add("horse_final_health", end.vitals.horse.health);
    return summary;
}

}  // namespace thornbrake::report
