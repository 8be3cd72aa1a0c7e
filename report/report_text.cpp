/*
 * Renders the run report as plain text. Describe turns one timeline line into a sentence, and the
 * JSON form reuses it. Reactions split into on-body and living descriptions, and missed contacts
 * are worded per plant or by count. FormatTimeline lays the sentences out in time and who columns,
 * FormatSummary groups the figures by whom they concern, and FormatHeader gives the scenario,
 * changed settings and damage rolls; FormatRun joins the three. FormatComparison and
 * FormatRunComparison set two runs' summaries side by side with their shown difference.
 */
#include "report/report_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "hazards/bands.h"
#include "sim/scenario/plant_names.h"

namespace thornbrake::report {
namespace {

using WorldKind = scenario::WorldEvent::Kind;

// A signed amount that drops the decimal when the value is within 0.005 of a whole number, e.g.
// -37.002 gives "-37" and 2.46 gives "+2.5".
std::string Amount(double value) {
    if (std::fabs(value - std::round(value)) < 0.005) return fmt::format("{:+.0f}", value);
    return fmt::format("{:+.1f}", value);
}

// The same rounding rule as Amount, without the sign, e.g. 80.001 gives "80" and 79.94 gives
// "79.9".
std::string Number(double value) {
    if (std::fabs(value - std::round(value)) < 0.005) return fmt::format("{:.0f}", value);
    return fmt::format("{:.1f}", value);
}

// Two decimals with the unit, e.g. 1500 ms gives "1.50 s".
std::string Seconds(std::int64_t ms) { return fmt::format("{:.2f} s", static_cast<double>(ms) / 1000.0); }

std::string_view BandName(CactusBand band) {
    switch (band) {
        case CactusBand::Fast: return "fast band";
        case CactusBand::Slow: return "slow band";
        case CactusBand::Still: return "still band";
        // None is what the band lookups yield when the speed falls in no band, so it is worded as
        // too fast.
        case CactusBand::None: return "too fast";
    }
    return "";
}

// The softened phrases print the health thresholds themselves, so the text follows
// kWeakCharacterHealth and kWeakHorseHealth if they change.
std::string PhraseOf(ReactionKind kind) {
    switch (kind) {
        case ReactionKind::CactusHit: return "cactus hit";
        case ReactionKind::CactusSoftHit:
            return fmt::format("cactus, softened (health {} or less)", kWeakCharacterHealth);
        case ReactionKind::CactusMissionCry: return "cactus in a mission: cry only";
        case ReactionKind::ChollaHit: return "cholla hit";
        case ReactionKind::ChollaWeakHit:
            return fmt::format("cholla, softened (health {} or less)", kWeakCharacterHealth);
        case ReactionKind::ChollaTick: return "cholla lingering tick";
        case ReactionKind::ChollaTickCry:
            return fmt::format("cholla lingering tick, cry only (health {} or less)", kWeakCharacterHealth);
        case ReactionKind::Trip: return "TRIPPED";
        case ReactionKind::TripRollFailed: return "trip roll failed";
        case ReactionKind::HorseCactusHit: return "horse in a cactus: agitated and hurt";
        case ReactionKind::HorseCactusSoftHit:
            return fmt::format("horse in a cactus: agitated, no damage (health {} or less)", kWeakHorseHealth);
        case ReactionKind::HorseAgitated: return "horse in a cactus during a mission: agitated only";
        case ReactionKind::HorseChollaHit: return "horse in a cholla: agitated and drained";
    }
    return "";
}

std::string_view PhraseOf(WorldKind kind) {
    switch (kind) {
        case WorldKind::Mounted: return "mounted the horse";
        case WorldKind::Dismounted: return "dismounted";
        case WorldKind::MissionStarted: return "mission starts";
        case WorldKind::MissionEnded: return "mission ends";
        case WorldKind::ControlOff: return "player control off";
        case WorldKind::ControlOn: return "player control back on";
        case WorldKind::Died: return "the character died";
        case WorldKind::HorseDied: return "the horse died; the rider goes on on foot";
        case WorldKind::TripStunEnded: return "back on its feet after the trip";
        case WorldKind::RouteFinished: return "end of the route";
    }
    return "";
}

std::string Where(const Reaction& e) {
    // With no plant only the model name is shown; with one, its position to one decimal follows.
    if (!e.hasPlant) return scenario::NameOfModel(e.model);
    return fmt::format("{} at ({:.1f}, {:.1f})", scenario::NameOfModel(e.model), e.plantX, e.plantY);
}

// Empty for a single reaction. A fold shows its count and the time it spans, e.g. 3 repeats from
// 1000 ms to 2500 ms give " x3 in 1.5 s".
std::string Repeats(const Reaction& e) {
    if (e.repeats == 1) return "";
    return fmt::format(" x{} in {:.1f} s", e.repeats, static_cast<double>(e.endMs - e.startMs) / 1000.0);
}

// 0 gives "", 1 gives "cry" and 2 gives "2 cries".
std::string Cries(int cries) {
    if (cries == 0) return "";
    return cries == 1 ? "cry" : fmt::format("{} cries", cries);
}

// Puts ", " between parts but not before the first, e.g. {"cry", "health -37 -> 263"} gives "cry,
// health -37 -> 263".
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A value is shown when the plugin's calls changed it.
bool Drained(double applied) { return std::fabs(applied) >= 0.05; }

// "health -37 -> 263, stamina -20 -> 80": what the plugin's calls changed,
// summed over a fold's repeats, and where the value stood right after the
// line's last change. What the world regained in between (stamina and
// dead-eye refill during waits) is in the "after" only.
void AddChanges(std::vector<std::string>& parts, const Reaction& e, bool withDeadEye) {
    // Health is compared exactly. Stamina and dead-eye go through Drained, so a change too small
    // to show at one decimal leaves no "+0.0" entry.
    if (e.applied.health != 0) {
        parts.push_back(
            fmt::format("health {} -> {}", Amount(static_cast<double>(e.applied.health)), e.after.health));
    }
    if (Drained(e.applied.stamina)) {
        parts.push_back(fmt::format("stamina {} -> {}", Amount(e.applied.stamina), Number(e.after.stamina)));
    }
    // Horse lines pass false here, so they never list dead-eye.
    if (withDeadEye && Drained(e.applied.deadEye)) {
        parts.push_back(fmt::format("dead-eye {} -> {}", Amount(e.applied.deadEye), Number(e.after.deadEye)));
    }
}

// Cries come first. With showZeroHealth, a reaction that cost no health says so, naming the damage
// it asked for, e.g. damageAsked 20 gives "no health lost (20 asked)".
std::string CharacterChanges(const Reaction& e, bool showZeroHealth) {
    std::vector<std::string> parts;
    if (!Cries(e.cries).empty()) parts.push_back(Cries(e.cries));
    if (e.applied.health == 0 && showZeroHealth) {
        parts.push_back(e.damageAsked != 0 ? fmt::format("no health lost ({} asked)", e.damageAsked)
                                           : std::string("no health damage"));
    }
    AddChanges(parts, e, true);
    return Joined(parts);
}

std::string HorseChanges(const Reaction& e) {
    // A horse reaction always reads as agitated, followed by any stamina or health it lost.
    std::vector<std::string> parts = {"agitated"};
    AddChanges(parts, e, false);
    return Joined(parts);
}

std::string Held(const Reaction& e) {
    // Adds nothing when nothing was held.
    if (e.heldMs == 0) return "";
    return "; effects held " + Seconds(e.heldMs);
}

// What the plugin does to a body: its cries and waits, no vitals.
std::string DescribeOnBody(const Reaction& e) {
    // With no cries, a horse reads "agitated" and a character "nothing felt".
    std::string what = e.cries > 0 ? Cries(e.cries) : std::string(WhoOf(e.kind) == Who::Horse ? "agitated" : "nothing felt");
    const std::string where = e.hasPlant ? Where(e) + ": " : std::string();
    return fmt::format("{}on the body: {}{}: {}{}", where, PhraseOf(e.kind), Repeats(e), what, Held(e));
}

// What the end of the run cut short.
std::string Ended(const Reaction& e) {
    std::string note;
    // Singular or plural follows the count: 1 gives "1 tick", 3 gives "3 ticks".
    if (e.ticksLeft > 0) {
        note += fmt::format("; the run ended with {} tick{} of the lingering effect to come", e.ticksLeft,
                            e.ticksLeft == 1 ? "" : "s");
    }
    // A trip's cut-short wait is its cool-down; every other kind's is its wait.
    if (e.cutShort) note += e.kind == ReactionKind::Trip ? "; the run ended during the cool-down" : "; the run ended during its wait";
    return note;
}

// Declared ahead because DescribeReaction, defined before it, calls it.
std::string DescribeLiving(const Reaction& e);

std::string DescribeReaction(const Reaction& e) {
    // On-body reactions report cries and waits only; living ones report vitals too. Either way,
    // Ended appends what the run's end cut short.
    return (e.onBody ? DescribeOnBody(e) : DescribeLiving(e)) + Ended(e);
}

std::string DescribeLiving(const Reaction& e) {
    const std::string speed = fmt::format("{:.2f} m/s", e.speed);
    switch (e.kind) {
        case ReactionKind::CactusHit:
        case ReactionKind::CactusSoftHit:
            // The band comes from the on-foot speed table; the horse cases below use MountedBandOf
            // instead.
            return fmt::format("{}, {} ({}): {}{}: {}{}", Where(e), speed, BandName(OnFootBandOf(e.speed)),
                               PhraseOf(e.kind), Repeats(e), CharacterChanges(e, true), Held(e));
        case ReactionKind::CactusMissionCry:
            return fmt::format("{}: {}{}", Where(e), PhraseOf(e.kind), Repeats(e));
        case ReactionKind::ChollaHit: {
            std::string linger;
            if (e.armed) {
                // The lingering note appears only when the hit armed the lingering effect. A tick
                // limit of 0 or less is worded as no lingering.
                linger = e.tickLimit > 0 ? fmt::format("; lingering effect for {} ticks", e.tickLimit)
                                         : std::string("; no lingering (duration 0 or less)");
            }
            return fmt::format("{}, {}: {}{}: {}{}{}", Where(e), speed, PhraseOf(e.kind), Repeats(e),
                               CharacterChanges(e, true), linger, Held(e));
        }
        case ReactionKind::ChollaWeakHit:
            return fmt::format("{}, {}: {}{}: {}{}", Where(e), speed, PhraseOf(e.kind), Repeats(e),
                               CharacterChanges(e, true), Held(e));
        case ReactionKind::ChollaTick:
        case ReactionKind::ChollaTickCry: {
            // A fold of several ticks names its first and last, e.g. tickCount 5 with 3 repeats
            // gives "ticks 3-5 of N". A single tick gives "tick 5 of N".
            const int first = e.tickCount - e.repeats + 1;
            const std::string ticks = e.repeats == 1
                                          ? fmt::format("tick {} of {}", e.tickCount, e.tickLimit)
                                          : fmt::format("ticks {}-{} of {}", first, e.tickCount, e.tickLimit);
            return fmt::format("{}, {}{}: {}{}", PhraseOf(e.kind), ticks, Repeats(e), CharacterChanges(e, false),
                               Held(e));
        }
        case ReactionKind::Trip:
            // Unlike Held, this always prints the held time, even when it is zero.
            return fmt::format("{}, {}: TRIPPED (roll {} below {}): {}; cool-down {}, effects held {}", Where(e),
                               speed, e.tripRoll, e.tripThreshold, CharacterChanges(e, false),
                               Seconds(e.coolDownMs), Seconds(e.heldMs));
        case ReactionKind::TripRollFailed:
            // A single failed roll shows the roll and the threshold. A fold shows only how many
            // rolls failed, since one roll value cannot stand for all of them.
            if (e.repeats == 1) {
                return fmt::format("{}, {}: trip roll {}, needed below {}: no trip{}", Where(e), speed, e.tripRoll,
                                   e.tripThreshold, Held(e));
            }
            return fmt::format("{}, {}: {} trip rolls, none below {}: no trip{}", Where(e), speed, e.repeats,
                               e.tripThreshold, Held(e));
        case ReactionKind::HorseCactusHit:
        case ReactionKind::HorseCactusSoftHit:
        case ReactionKind::HorseAgitated:
            return fmt::format("{}, {} ({}): {}{}: {}{}", Where(e), speed, BandName(MountedBandOf(e.speed)),
                               PhraseOf(e.kind), Repeats(e), HorseChanges(e), Held(e));
        case ReactionKind::HorseChollaHit:
            return fmt::format("{}, {}: {}{}: {}{}", Where(e), speed, PhraseOf(e.kind), Repeats(e), HorseChanges(e),
                               Held(e));
    }
    return "";
}

std::string_view PhraseOf(WaitReason reason) {
    switch (reason) {
        case WaitReason::TripEvaluation: return "during a trip evaluation's wait";
        case WaitReason::TripCoolDown: return "during the trip cool-down";
        case WaitReason::CactusHit: return "during a cactus hit's wait";
        case WaitReason::ChollaHit: return "during a cholla hit's wait";
        case WaitReason::ChollaTick: return "during a cholla lingering tick";
        case WaitReason::HorseCactus: return "during the horse's cactus reaction";
        case WaitReason::HorseCholla: return "during the horse's cholla reaction";
    }
    return "";
}

// "3 cacti and 12 bushes": how many of each kind, in a fixed order.
std::string PlantCount(const std::vector<MissedContact>& plants) {
    struct Kind {
        scenario::PlantKind kind;
        std::string_view one, many;
    };
    constexpr std::array<Kind, 4> kKinds = {{{scenario::PlantKind::Cactus, "cactus", "cacti"},
                                             {scenario::PlantKind::Cholla, "cholla", "chollas"},
                                             {scenario::PlantKind::Bush, "bush", "bushes"},
                                             {scenario::PlantKind::Unknown, "plant", "plants"}}};
    std::vector<std::string> parts;
    for (const Kind& kind : kKinds) {
        const auto n = std::count_if(plants.begin(), plants.end(), [&kind](const MissedContact& m) {
            return scenario::InfoOfModel(m.model).kind == kind.kind;
        });
        if (n > 0) parts.push_back(fmt::format("{} {}", n, n == 1 ? kind.one : kind.many));
    }
    std::string out;
    // Commas between parts and " and " before the last, e.g. "3 cacti, 1 cholla and 12 bushes". A
    // single part stands alone.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return out;
}

// "9.00 m/s", or "8.50-9.00 m/s" when the plants were passed at several speeds.
std::string SpeedRange(const std::vector<MissedContact>& plants) {
    // Both ends are dereferenced, so plants must not be empty. A MissedLine's first() implies at
    // least one.
    const auto [low, high] = std::minmax_element(
        plants.begin(), plants.end(), [](const MissedContact& a, const MissedContact& b) { return a.speed < b.speed; });
    if (low->speed == high->speed) return fmt::format("{:.2f} m/s", low->speed);
    return fmt::format("{:.2f}-{:.2f} m/s", low->speed, high->speed);
}

std::string StaminaRange(const std::vector<MissedContact>& plants) {
    const auto [low, high] = std::minmax_element(
        plants.begin(), plants.end(), [](const MissedContact& a, const MissedContact& b) { return a.stamina < b.stamina; });
    // Compares the formatted numbers, so values that print alike collapse into one, e.g. 79.998
    // and 80.001 both give "80".
    if (Number(low->stamina) == Number(high->stamina)) return Number(low->stamina);
    return Number(low->stamina) + "-" + Number(high->stamina);
}

// One plant by name and place; several by count, with the time they span.
std::string DescribeMissed(const MissedLine& line) {
    // The reason, who and waiting reason come from the first plant, as in the JSON form. The speed
    // range covers every plant in the fold.
    const MissedContact& m = line.first();
    const bool one = line.plants.size() == 1;
    const std::string plant = one ? fmt::format("passed {} at ({:.1f}, {:.1f})", scenario::NameOfModel(m.model),
                                                m.plantX, m.plantY)
                                  : "passed " + PlantCount(line.plants);
    // A single plant has no time span; a fold shows its start and end in seconds.
    const std::string span = one ? std::string()
                                 : fmt::format(" ({:.2f}-{:.2f} s)", static_cast<double>(line.startMs) / 1000.0,
                                               static_cast<double>(line.endMs) / 1000.0);
    const std::string speed = SpeedRange(line.plants);
    switch (m.reason) {
        case MissReason::Waiting: return fmt::format("{} {}{}: not touched", plant, PhraseOf(m.waitingFor), span);
        case MissReason::TooFast:
            return fmt::format("{} at {}: too fast {}{}: not touched", plant, speed,
                               m.who == Who::Horse ? "for the horse" : "on foot", span);
        case MissReason::NoTripBand:
            return fmt::format("{} at {}, stamina {}: in no trip band{}: not touched", plant, speed,
                               StaminaRange(line.plants), span);
    }
    return "";
}

Who WhoOfLine(const TimelineLine& line) {
    if (const auto* reaction = std::get_if<Reaction>(&line)) return WhoOf(reaction->kind);
    // A missed line belongs to whoever passed its first plant. Anything other than a reaction or a
    // missed line belongs to the world.
    if (const auto* missed = std::get_if<MissedLine>(&line)) return missed->first().who;
    return Who::World;
}

std::string ScenarioLine(const RunReport& r) {
    return fmt::format("{} ({}), seed {}\n", r.scenario.name, r.scenario.file, r.scenario.seed);
}

}  // namespace

std::string Describe(const TimelineLine& line) {
    // The JSON form calls this too, so wording changes here show in both outputs.
    if (const auto* reaction = std::get_if<Reaction>(&line)) return DescribeReaction(*reaction);
    if (const auto* missed = std::get_if<MissedLine>(&line)) return DescribeMissed(*missed);
    return std::string(PhraseOf(std::get<scenario::WorldEvent>(line).kind));
}

std::string FormatTimelineLine(const TimelineLine& line) {
    // Time is right-aligned in 8 columns with two decimals and who is left-aligned in 6, matching
    // the header FormatTimeline writes.
    return fmt::format("{:>8.2f}  {:<6} {}", static_cast<double>(StartMsOf(line)) / 1000.0,
                       NamesOf(WhoOfLine(line)).column, Describe(line));
}

std::string FormatTimeline(const std::vector<TimelineLine>& timeline) {
    std::string out = fmt::format("{:>8}  {:<6} {}\n", "time (s)", "who", "what happened");
    for (const TimelineLine& line : timeline) out += FormatTimelineLine(line) + "\n";
    // Indented past the time column so the note sits under "what happened".
    if (timeline.empty()) out += "          (nothing happened)\n";
    return out;
}

std::string FormatSummary(const Summary& summary, const std::vector<std::string>& story) {
    std::string out = "Summary\n";
    // Story sentences come first, followed by a blank line only when there were any.
    for (const std::string& sentence : story) out += "  " + sentence + "\n";
    if (!story.empty()) out += "\n";
    std::optional<Who> group;
    for (const Figure& figure : summary) {
        // A heading is written whenever the figure's who differs from the previous figure's, so
        // figures for one who must be adjacent to share a heading.
        if (!group || *group != figure.who) {
            group = figure.who;
            out += fmt::format("  {}\n", NamesOf(figure.who).group);
        }
        // Each figure is printed with its own number of decimals, right-aligned in 10 columns
        // after a 34-column label.
        out += fmt::format("    {:<34}{:>10.{}f}\n", figure.label, figure.value, figure.decimals);
    }
    return out;
}

std::string FormatChangedSettings(const SettingsAsRead& settings) {
    std::string out;
    for (const SettingReading& reading : settings.readings) {
        // Only settings whose value differs from their default are listed. If none do, the result
        // is "all defaults".
        if (!ChangedFromDefault(*reading.setting, reading.value)) continue;
        out += fmt::format("{}{} {}", out.empty() ? "" : ", ", reading.setting->key,
                           DescribeSettingValue(*reading.setting, reading.value));
    }
    return out.empty() ? std::string("all defaults") : out;
}

std::string FormatRolls(const std::vector<DamageRoll>& rolls) {
    // The rolls are read by position as fast/slow pairs: on-foot health, stamina and dead-eye,
    // then horse health and stamina. Fewer than ten means the loop did not start.
    if (rolls.size() < 10) return "damage rolls: (the effect loop did not start)";
    auto applied = [&rolls](std::size_t i) { return rolls[i].applied; };
    return fmt::format(
        "rolled for this run (fast/slow band): on foot health {}/{}, stamina {}/{}, dead-eye {}/{}; "
        "horse health {}/{}, stamina {}/{}",
        applied(0), applied(1), applied(2), applied(3), applied(4), applied(5), applied(6), applied(7), applied(8),
        applied(9));
}

std::string FormatHeader(const RunReport& r) {
    std::string out = ScenarioLine(r);
    out += fmt::format("{:.1f} s of game time at {:.0f} frames/s; the plugin ran {} passes\n", r.scenario.seconds,
                       1.0e6 / static_cast<double>(r.scenario.frameUs), r.scenario.passes);
    out += fmt::format("settings: {}: {}\n", r.settings.source, FormatChangedSettings(r.settings));
    out += FormatRolls(r.rolls) + "\n";
    return out;
}

std::string FormatRun(const RunReport& r, const std::vector<std::string>& story) {
    return FormatHeader(r) + "\n" + FormatTimeline(r.timeline) + "\n" + FormatSummary(r.summary, story);
}

std::string FormatComparison(std::string_view nameA, const Summary& a, std::string_view nameB, const Summary& b) {
    // Each value column is as wide as the longer run name, at least 12, plus 2 for spacing.
    const std::size_t width = std::max<std::size_t>({12, nameA.size(), nameB.size()}) + 2;
    std::string out = fmt::format("{:<38}{:>{}}{:>{}}{:>12}\n", "Summary", nameA, width, nameB, width, "B - A");
    // Figures are paired by position, not key, and the loop stops at the shorter summary.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The difference of the values as shown: 127.4 and 127.1 both show
        // as 127 and differ by nothing a reader can see.
        const double difference = Shown(b[i].value, b[i].decimals) - Shown(a[i].value, a[i].decimals);
        // A difference that cannot be seen is left blank. Otherwise it is signed and shown with
        // A's decimals.
        const std::string diff = difference == 0.0 ? std::string("") : fmt::format("{:+.{}f}", difference, a[i].decimals);
        out += fmt::format("  {:<36}{:>{}.{}f}{:>{}.{}f}{:>12}\n", a[i].label, a[i].value, width, a[i].decimals,
                           b[i].value, width, b[i].decimals, diff);
    }
    return out;
}

std::string FormatRunComparison(const RunReport& a, const RunReport& b) {
    std::string out = ScenarioLine(a);
    // The game time and seed are taken from A only.
    out += fmt::format("both runs {:.1f} s of game time from seed {}\n", a.scenario.seconds, a.scenario.seed);
    out += fmt::format("A: {}: {}\n", a.settings.source, FormatChangedSettings(a.settings));
    out += fmt::format("B: {}: {}\n\n", b.settings.source, FormatChangedSettings(b.settings));
    out += FormatComparison("A", a.summary, "B", b.summary);
    return out;
}

}  // namespace thornbrake::report
