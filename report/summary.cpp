#include "report/summary.h"

#include <cstdlib>

#include <fmt/format.h>

namespace thornbrake::report {

double Shown(double value, int decimals) {
    return std::strtod(fmt::format("{:.{}f}", value, decimals).c_str(), nullptr);
}

std::optional<std::size_t> FigureIndex(const Summary& summary, std::string_view key) {
    for (std::size_t i = 0; i < summary.size(); ++i) {
        if (summary[i].key == key) return i;
    }
    return std::nullopt;
}

Summary EmptySummary() {
    return {
        {"cactus_hits", "cactus hits on foot", Who::Character, 0, 0.0},
        {"cactus_soft_hits", "softened cactus contacts", Who::Character, 0, 0.0},
        {"mission_cries", "cactus cries in missions", Who::Character, 0, 0.0},
        {"cholla_contacts", "cholla contacts", Who::Character, 0, 0.0},
        {"cholla_ticks", "cholla lingering ticks", Who::Character, 0, 0.0},
        {"trip_evaluations", "bush trip evaluations", Who::Character, 0, 0.0},
        {"trips", "trips", Who::Character, 0, 0.0},
        {"trips_per_minute", "trips per minute", Who::Character, 2, 0.0},
        {"pain_cries", "pain cries", Who::Character, 0, 0.0},
        {"health_lost", "health lost", Who::Character, 0, 0.0},
        {"stamina_drained", "stamina drained", Who::Character, 0, 0.0, true},
        {"dead_eye_drained", "dead-eye drained", Who::Character, 0, 0.0, true},
        {"final_health", "health at the end", Who::Character, 0, 0.0},
        {"died", "died (1 = yes)", Who::Character, 0, 0.0},
        {"reactions_on_body", "reactions on the body after death", Who::Character, 0, 0.0},
        {"horse_cactus_hits", "horse cactus hits", Who::Horse, 0, 0.0},
        {"horse_agitations", "horse agitations", Who::Horse, 0, 0.0},
        {"horse_cholla_hits", "horse cholla hits", Who::Horse, 0, 0.0},
        {"horse_health_lost", "horse health lost", Who::Horse, 0, 0.0},
        {"horse_stamina_drained", "horse stamina drained", Who::Horse, 0, 0.0, true},
        {"horse_final_health", "horse health at the end", Who::Horse, 0, 0.0},
        {"horse_reactions_on_body", "horse reactions on its body", Who::Horse, 0, 0.0},
        {"held_seconds", "plant effects held by waits (s)", Who::World, 1, 0.0},
        {"cool_down_seconds", "of which trip cool-down (s)", Who::World, 1, 0.0},
        {"missed_contacts", "plants passed in reach, missed", Who::World, 0, 0.0},
        {"missed_while_waiting", "of which while the plugin waited", Who::World, 0, 0.0},
        {"missed_out_of_band", "of which at a speed in no band", Who::World, 0, 0.0},
    };
}

Summary Summarize(const std::vector<Reaction>& reactions, const std::vector<MissedContact>& missed, double seconds,
                  const RunEnd& end) {
    Summary summary = EmptySummary();
    auto add = [&summary](std::string_view key, double amount) {
        for (Figure& figure : summary) {
            if (figure.key == key) figure.value += amount;
        }
    };
    // Times are added in whole milliseconds and divided once.
    std::int64_t heldMs = 0;
    std::int64_t coolDownMs = 0;
    for (const Reaction& e : reactions) {
        const double n = e.repeats;
        // What still happens to a body counts apart from the living's figures;
        // the plugin's waits count all the same.
        heldMs += e.heldMs;
        coolDownMs += e.coolDownMs;
        if (e.onBody) {
            add(WhoOf(e.kind) == Who::Horse ? "horse_reactions_on_body" : "reactions_on_body", n);
            continue;
        }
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
        add("pain_cries", e.cries);
        if (WhoOf(e.kind) == Who::Horse) {
            add("horse_health_lost", static_cast<double>(-e.applied.health));
            add("horse_stamina_drained", -e.applied.stamina);
        } else {
            add("health_lost", static_cast<double>(-e.applied.health));
            add("stamina_drained", -e.applied.stamina);
            add("dead_eye_drained", -e.applied.deadEye);
        }
    }
    for (const MissedContact& m : missed) {
        add("missed_contacts", 1.0);
        add(m.reason == MissReason::Waiting ? "missed_while_waiting" : "missed_out_of_band", 1.0);
    }
    add("held_seconds", static_cast<double>(heldMs) / 1000.0);
    add("cool_down_seconds", static_cast<double>(coolDownMs) / 1000.0);
    double trips = 0.0;
    for (const Figure& figure : summary) {
        if (figure.key == "trips") trips = figure.value;
    }
    add("trips_per_minute", seconds > 0.0 ? trips * 60.0 / seconds : 0.0);
    add("final_health", end.vitals.character.health);
    add("died", end.died ? 1.0 : 0.0);
    add("horse_final_health", end.vitals.horse.health);
    return summary;
}

}  // namespace thornbrake::report
