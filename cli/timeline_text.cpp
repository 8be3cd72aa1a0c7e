/*
 * Turns simulation timeline events, summaries, settings and damage rolls into the human-readable
 * text the commands print. Describe picks one sentence layout per event kind and builds it from
 * small helpers for place, speed band, repeat span, vitals changes and held time. FormatEventLine
 * and FormatTimeline put a time column and an owner column in front of each sentence. The
 * remaining formatters render a whole summary, the non-default settings, the damage rolls, and two
 * summaries side by side.
 */
#include "timeline_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "sim/scenario/plant_names.h"
#include "tools/settings/setting_names.h"

namespace thornbrake::cli {
namespace {

// Values within 0.005 of a whole number print without decimals, others with one, and the sign is
// always shown. For example, -37.0 gives "-37", 2.5 gives "+2.5" and 0 gives "+0".
std::string Amount(double value) {
    if (std::fabs(value - std::round(value)) < 0.005) return fmt::format("{:+.0f}", value);
    return fmt::format("{:+.1f}", value);
}

// Uses the same rounding rule as Amount, without a sign.
std::string Number(double value) {
    if (std::fabs(value - std::round(value)) < 0.005) return fmt::format("{:.0f}", value);
    return fmt::format("{:.1f}", value);
}

std::string Seconds(std::int64_t ms) { return fmt::format("{:.2f} s", static_cast<double>(ms) / 1000.0); }

// On-foot speed bands in m/s. Each band includes its lower bound, and "too fast" needs strictly
// more than 8.33. For example, 1.38 and 8.33 are both the fast band.
std::string_view OnFootBand(float speed) {
    if (speed > 8.33f) return "too fast";
    if (speed >= 1.38f) return "fast band";
    if (speed >= 0.55f) return "slow band";
    return "still band";
}

// Mounted bands sit higher than on foot. For example, 5.0 m/s is the slow band mounted but the
// fast band on foot.
std::string_view MountedBand(float speed) {
    if (speed > 20.83f) return "too fast";
    if (speed >= 5.83f) return "fast band";
    if (speed >= 0.55f) return "slow band";
    return "still band";
}

// An event without a plant names only the model; otherwise the plant's position is added with one
// decimal.
std::string Where(const TimelineEvent& e) {
    if (!e.hasPlant) return scenario::NameOfModel(e.model);
    return fmt::format("{} at ({:.1f}, {:.1f})", scenario::NameOfModel(e.model), e.plantX, e.plantY);
}

// A folded event shows its count and its span from the first start to the last end. For example,
// repeats 4 from 1000 ms to 3500 ms give " x4 in 2.5 s"; a single event adds nothing.
std::string Repeats(const TimelineEvent& e) {
    if (e.repeats == 1) return "";
    return fmt::format(" x{} in {:.1f} s", e.repeats, static_cast<double>(e.endMs - e.startMs) / 1000.0);
}

std::string Cries(int cries) {
    if (cries == 0) return "";
    return cries == 1 ? "cry" : fmt::format("{} cries", cries);
}

// "health -37 -> 263, stamina -20 -> 80"; only what changed.
std::string CharacterChanges(const TimelineEvent& e, bool showZeroHealth) {
    // Parts are joined with ", " and missing parts are simply left out, so the result can be
    // empty. Stamina and dead-eye changes under 0.05 are treated as no change.
    std::vector<std::string> parts;
    if (!Cries(e.cries).empty()) parts.push_back(Cries(e.cries));
    if (e.health != 0) {
        parts.push_back(fmt::format("health {} -> {}", Amount(static_cast<double>(e.health)), e.healthAfter));
    } else if (showZeroHealth) {
        parts.push_back(e.damageAsked != 0 ? fmt::format("no health lost ({} asked)", e.damageAsked)
                                           : std::string("no health damage"));
    }
    if (std::fabs(e.stamina) >= 0.05) {
        parts.push_back(fmt::format("stamina {} -> {}", Amount(e.stamina), Number(e.staminaAfter)));
    }
    if (std::fabs(e.deadEye) >= 0.05) {
        parts.push_back(fmt::format("dead-eye {} -> {}", Amount(e.deadEye), Number(e.deadEyeAfter)));
    }
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string HorseChanges(const TimelineEvent& e) {
    // The horse text always begins with "agitated", so it is never empty, unlike the character's.
    std::vector<std::string> parts = {"agitated"};
    if (e.horseHealth != 0) {
        parts.push_back(fmt::format("health {} -> {}", Amount(static_cast<double>(e.horseHealth)),
                                    e.horseHealthAfter));
    }
    if (std::fabs(e.horseStamina) >= 0.05) {
        parts.push_back(fmt::format("stamina {} -> {}", Amount(e.horseStamina), Number(e.horseStaminaAfter)));
    }
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// The leading "; " lets the text be appended straight to a sentence. A zero hold adds nothing.
std::string Held(const TimelineEvent& e) {
    if (e.heldMs == 0) return "";
    return "; effects held " + Seconds(e.heldMs);
}

std::string Describe(const TimelineEvent& e) {
    const std::string speed = fmt::format("{:.2f} m/s", e.speed);
    switch (e.kind) {
        case EventKind::CactusHit:
        case EventKind::CactusSoftHit:
            return fmt::format("{}, {} ({}): {}{}: {}{}", Where(e), speed, OnFootBand(e.speed),
                               PhraseOf(e.kind), Repeats(e), CharacterChanges(e, true), Held(e));
        case EventKind::CactusMissionCry:
            return fmt::format("{}: {}{}", Where(e), PhraseOf(e.kind), Repeats(e));
        case EventKind::ChollaHit: {
            std::string linger;
            // The lingering note appears only for an armed hit. A tick limit of zero or less is
            // reported as no lingering.
            if (e.armed) {
                linger = e.tickLimit > 0 ? fmt::format("; lingering effect for {} ticks", e.tickLimit)
                                         : std::string("; no lingering (duration 0 or less)");
            }
            return fmt::format("{}, {}: {}{}: {}{}{}", Where(e), speed, PhraseOf(e.kind), Repeats(e),
                               CharacterChanges(e, true), linger, Held(e));
        }
        case EventKind::ChollaWeakHit:
            return fmt::format("{}, {}: {}{}: {}{}", Where(e), speed, PhraseOf(e.kind), Repeats(e),
                               CharacterChanges(e, true), Held(e));
        case EventKind::ChollaTick:
        case EventKind::ChollaTickCry: {
            // A folded tick event ends at tickCount and covers repeats ticks. For example,
            // tickCount 7 with repeats 3 gives "ticks 5-7 of N".
            const int first = e.tickCount - e.repeats + 1;
            const std::string ticks = e.repeats == 1
                                          ? fmt::format("tick {} of {}", e.tickCount, e.tickLimit)
                                          : fmt::format("ticks {}-{} of {}", first, e.tickCount, e.tickLimit);
            return fmt::format("{}, {}{}: {}{}", PhraseOf(e.kind), ticks, Repeats(e),
                               CharacterChanges(e, false), Held(e));
        }
        // Trips always print their cool-down and held time, even when zero, unlike the Held
        // suffix.
        case EventKind::Trip:
            return fmt::format("{}, {}: TRIPPED (roll {} below {}): {}; cool-down {}, effects held {}", Where(e),
                               speed, e.tripRoll, e.tripThreshold, CharacterChanges(e, false),
                               Seconds(e.coolDownMs), Seconds(e.heldMs));
        case EventKind::TripRollFailed:
            if (e.repeats == 1) {
                return fmt::format("{}, {}: trip roll {}, needed below {}: no trip{}", Where(e), speed,
                                   e.tripRoll, e.tripThreshold, Held(e));
            }
            return fmt::format("{}, {}: {} trip rolls, none below {}: no trip{}", Where(e), speed,
                               e.repeats, e.tripThreshold, Held(e));
        case EventKind::HorseCactusHit:
        case EventKind::HorseCactusSoftHit:
        case EventKind::HorseAgitated:
            return fmt::format("{}, {} ({}): {}{}: {}{}", Where(e), speed, MountedBand(e.speed),
                               PhraseOf(e.kind), Repeats(e), HorseChanges(e), Held(e));
        case EventKind::HorseChollaHit:
            return fmt::format("{}, {}: {}{}: {}{}", Where(e), speed, PhraseOf(e.kind), Repeats(e),
                               HorseChanges(e), Held(e));
        // Kinds without a layout of their own print only their phrase.
        default:
            return std::string(PhraseOf(e.kind));
    }
}

// Owner names fit the six-wide owner column; a value outside the three owners prints as empty.
std::string_view WhoText(Who who) {
    switch (who) {
        case Who::Character: return "char";
        case Who::Horse: return "horse";
        case Who::World: return "world";
    }
    return "";
}

}  // namespace

std::string DescribeEvent(const TimelineEvent& event) { return Describe(event); }

std::string FormatEventLine(const TimelineEvent& event) {
    // The time is printed in seconds, right-aligned in 8 places with two decimals, followed by the
    // owner padded to 6.
    return fmt::format("{:>8.2f}  {:<6} {}", static_cast<double>(event.startMs) / 1000.0,
                       WhoText(WhoOf(event.kind)), Describe(event));
}

std::string FormatTimeline(const std::vector<TimelineEvent>& timeline) {
    std::string out = fmt::format("{:>8}  {:<6} {}\n", "time (s)", "who", "what happened");
    for (const TimelineEvent& event : timeline) out += FormatEventLine(event) + "\n";
    // The column header is always printed, and an empty timeline gets one placeholder line under
    // it.
    if (timeline.empty()) out += "          (nothing happened)\n";
    return out;
}

std::string FormatSummary(const Summary& summary) {
    std::string out = "Summary\n";
    // A heading is printed each time the owner differs from the previous figure's, so owners that
    // are not kept together would get repeated headings. World figures are headed "plugin".
    std::optional<Who> group;
    for (const Figure& figure : summary) {
        if (!group || *group != figure.who) {
            group = figure.who;
            out += figure.who == Who::Character ? "  character\n"
                   : figure.who == Who::Horse   ? "  horse\n"
                                                : "  plugin\n";
        }
        // The label is padded to 34 places and the value right-aligned in 10 with the figure's own
        // decimals.
        out += fmt::format("    {:<34}{:>10.{}f}\n", figure.label, figure.value, figure.decimals);
    }
    return out;
}

// Booleans become 1 or 0 so that every setting compares against an integer fallback.
std::vector<std::pair<std::string_view, std::int32_t>> SettingValues(const Settings& s) {
    return {
        {"CactusHealthDamageModifier", s.CactusHealthDamageModifier},
        {"CactusStaminaDamageModifier", s.CactusStaminaDamageModifier},
        {"CactusDeadEyeDamageModifier", s.CactusDeadEyeDamageModifier},
        {"CactusChollaEffect", s.CactusChollaEffect ? 1 : 0},
        {"CactusChollaEffectDuration", s.CactusChollaEffectDuration},
        {"CactusLethal", s.CactusLethal ? 1 : 0},
        {"CactusHorseHealthDamageModifier", s.CactusHorseHealthDamageModifier},
        {"CactusHorseStaminaDamageModifier", s.CactusHorseStaminaDamageModifier},
        {"CactusHorseLethal", s.CactusHorseLethal ? 1 : 0},
        {"TripChance", s.TripChance},
        {"TripCooldown", s.TripCooldown},
        {"ToggleCactusInMission", s.ToggleCactusInMission ? 1 : 0},
        {"ToggleBushInMission", s.ToggleBushInMission ? 1 : 0},
    };
}

std::string FormatChangedSettings(const Settings& settings) {
    std::string out;
    for (const auto& [key, value] : SettingValues(settings)) {
        const SettingSpec* known = settings_tools::FindSetting(key);
        // Settings without a known spec are skipped, as are those at their fallback. When nothing
        // differs, the result is "all defaults".
        if (known == nullptr || known->fallback == value) continue;
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", key, value);
    }
    return out.empty() ? std::string("all defaults") : out;
}

std::string FormatRolls(const std::vector<std::int32_t>& rolls, const Settings& s) {
    // Ten rolls are needed: fast and slow band for each of five quantities, in the order printed.
    // Fewer means the effect loop never rolled.
    if (rolls.size() < 10) return "damage rolls: (the effect loop did not start)";
    auto scaled = [&](std::size_t i, std::int32_t modifier) {
        // Scales the roll by modifier / 4 in 64-bit integer arithmetic, truncating. For example,
        // roll 30 with modifier 6 gives 45, and modifier 4 leaves the roll unchanged.
        return static_cast<std::int64_t>(rolls[i]) * modifier / 4;
    };
    return fmt::format(
        "rolled for this run (fast/slow band): on foot health {}/{}, stamina {}/{}, dead-eye {}/{}; "
        "horse health {}/{}, stamina {}/{}",
        scaled(0, s.CactusHealthDamageModifier), scaled(1, s.CactusHealthDamageModifier),
        scaled(2, s.CactusStaminaDamageModifier), scaled(3, s.CactusStaminaDamageModifier),
        scaled(4, s.CactusDeadEyeDamageModifier), scaled(5, s.CactusDeadEyeDamageModifier),
        scaled(6, s.CactusHorseHealthDamageModifier), scaled(7, s.CactusHorseHealthDamageModifier),
        scaled(8, s.CactusHorseStaminaDamageModifier), scaled(9, s.CactusHorseStaminaDamageModifier));
}

std::string FormatComparison(const Compared& c) {
    // Each value column is at least 12 wide plus 2 of padding, widened to fit the longer run name.
    const std::size_t width = std::max<std::size_t>({12, c.nameA.size(), c.nameB.size()}) + 2;
    std::string out = fmt::format("{:<38}{:>{}}{:>{}}{:>12}\n", "Summary", c.nameA, width, c.nameB, width,
                                  "B - A");
    // Figures are paired by position and the loop stops at the shorter summary, so both summaries
    // must share EmptySummary's order.
    for (std::size_t i = 0; i < c.a->size() && i < c.b->size(); ++i) {
        const Figure& a = (*c.a)[i];
        const Figure& b = (*c.b)[i];
        const double difference = b.value - a.value;
        // A difference under 0.005 is left blank; otherwise it is signed and uses A's decimals.
        const std::string diff = std::fabs(difference) < 0.005 ? std::string("")
                                                               : fmt::format("{:+.{}f}", difference, a.decimals);
        out += fmt::format("  {:<36}{:>{}.{}f}{:>{}.{}f}{:>12}\n", a.label, a.value, width, a.decimals, b.value,
                           width, b.decimals, diff);
    }
    return out;
}

}  // namespace thornbrake::cli
