/*
 * Holds the four ready goals in a table, each pairing a setting, figure, statistic and search kind
 * with two functions. One function turns the player's number into a target, and the other turns a
 * measured statistic back into the player's words. ParseGoal finds the goal and checks the number
 * against its bounds. GoalQuestion then builds the target from the scenario's facts and hands it
 * to MakeQuestion, and GoalInWords echoes the question back.
 */
#include "app/tune/tune_goals.h"

#include <array>
#include <vector>

#include "app/input_error.h"
#include "settings/setting_lookup.h"
#include "sim/text/nearest_name.h"

namespace thornbrake::app {
namespace {

// Trips per minute are of the whole run, so N minutes between two trips is
// a rate of 1 / N.
double TripsPerMinute(double minutes, const GoalFacts&) { return 1.0 / minutes; }

// A rate of 0.4 a minute reads as "about one trip every 2.5 minutes".
std::string TripEverySays(double perMinute, const GoalFacts&) {
    if (perMinute <= 0.0) return "no trip at all";
    return "about one trip every " + PlainNumber(1.0 / perMinute) + " minutes";
}

// With N = 20 and a character of 200 full health, the target is 40 health.
double ShareOfFullBar(double percent, const GoalFacts& facts) { return percent / 100.0 * facts.characterFullHealth; }

// The inverse of ShareOfFullBar: 40 health out of 200 reads as 20 %.
std::string CactusBarSays(double health, const GoalFacts& facts) {
    return "a cactus at a walk or run costs about " + PlainNumber(health / facts.characterFullHealth * 100.0) +
           " % of a full bar (" + PlainNumber(health) + " of " + PlainNumber(facts.characterFullHealth) + " health)";
}

// `died` is 1 or 0 a run: its mean is the share of runs that died.
// Subtracted in percent, so that 95 reads as 0.05 itself rather than as
// 1 - 0.95, which lies a little above it.
double ShareDying(double percentSurviving, const GoalFacts&) { return (100.0 - percentSurviving) / 100.0; }

// A died mean of 0.03 reads as surviving in 97 % of runs.
std::string NeverKilledSays(double diedMean, const GoalFacts&) {
    return "you survive in " + PlainNumber((1.0 - diedMean) * 100.0) + " % of runs";
}

double HealthKept(double health, const GoalFacts&) { return health; }

std::string HorseSays(double p5, const GoalFacts&) {
    // A p5 of final horse health at or below 0 means more than 5 % of runs end at or below zero
    // health, which is read as the horse dying.
    if (p5 <= 0.0) return "the horse dies in more than 5 % of runs";
    return "the horse keeps at least " + PlainNumber(p5) + " health in 95 % of runs";
}

// Serves as the upper bound for goals whose number has no real top.
constexpr double kNoLimit = 1e9;

// Fields follow TuneGoal's order: name, question, number, example, bounds (least, whether it is
// included, most), setting, figure, statistic, kind, modders, target and says. Only never-killed
// includes its least value, so 0 and 100 both fit there, while trip-every=0 is refused.
const std::array<TuneGoal, 4> kGoals = {{
    {"trip-every", "About one trip every N minutes",
     "N: minutes between two trips, counted over the whole scenario (more than 0)", 2, 0, false, kNoLimit,
     "TripChance", "trips_per_minute", Statistic::Mean, TuneKind::Closest,
     "the TripChance whose trips_per_minute mean is nearest 1 / N", TripsPerMinute, TripEverySays},
    {"cactus-bar", "A cactus at a walk or run costs about N % of a full health bar",
     "N: percent of the character's full health, as the scenario sets it (more than 0)", 20, 0, false, kNoLimit,
     "CactusHealthDamageModifier", "cactus_fast.health", Statistic::Middle, TuneKind::Closest,
     "the CactusHealthDamageModifier whose cactus_fast.health (the middle of its range) is nearest N % of the "
     "character's max_health, from the plugin's rules",
     ShareOfFullBar, CactusBarSays},
    {"never-killed", "Never killed by this scenario's plants in N % of runs", "N: percent of runs (0 to 100)", 95, 0,
     true, 100, "CactusHealthDamageModifier", "died", Statistic::Mean, TuneKind::LargestAtMost,
     "the largest CactusHealthDamageModifier whose died mean (the share of runs that died) is at most 1 - N / 100",
     ShareDying, NeverKilledSays},
    {"horse-survives", "The horse comes through the ride with at least N health in 95 % of runs",
     "N: health the horse keeps (1: it lives)", 1, 0, false, kNoLimit, "CactusHorseHealthDamageModifier",
     "horse_final_health", Statistic::P5, TuneKind::LargestAtLeast,
     "the largest CactusHorseHealthDamageModifier whose horse_final_health p5 is at least N", HealthKept, HorseSays},
}};

}  // namespace

GoalFacts FactsOf(const scenario::Scenario& scenario) {
    // Reads only the character's full health, as a double for the goals' arithmetic.
    return {static_cast<double>(scenario.character.max.health)};
}

std::span<const TuneGoal> TuneGoals() { return kGoals; }

// With no '=', the whole text is taken as the name. The name must match a table entry exactly. An
// unknown name suggests the nearest goal, or lists all goals when none is near. A known name
// without a number is answered with what N should be.
GoalAsked ParseGoal(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::string shown = "--goal " + std::string(text);
    GoalAsked asked;
    std::vector<std::string_view> names;
    for (const TuneGoal& goal : kGoals) {
        names.push_back(goal.name);
        if (goal.name == name) asked.goal = &goal;
    }
    if (asked.goal == nullptr) {
        std::string message = shown + ": no such goal";
        if (const auto nearest = text::NearestName(name, std::span<const std::string_view>(names))) {
            message += "; did you mean '" + *nearest + "'?";
        } else {
            message += "; the goals are";
            for (const std::string_view n : names) message += " " + std::string(n);
        }
        throw InputError(message);
    }
    if (equals == std::string_view::npos) {
        throw InputError(shown + ": give the number too, as " + std::string(name) + "=N (" +
                         std::string(asked.goal->number) + ")");
    }
    const std::string_view number = text.substr(equals + 1);
    const std::optional<double> value = ParseDecimal(number);
    const TuneGoal& goal = *asked.goal;
    // The number is stored before the bounds check, but a missing or out-of-bounds value throws,
    // so an unparsed 0 is never returned.
    asked.number = value.value_or(0.0);
    const bool inBounds = value && (goal.leastIncluded ? *value >= goal.least : *value > goal.least) &&
                          *value <= goal.most;
    if (!inBounds) {
        throw InputError(shown + ": '" + std::string(number) + "' does not fit; " + std::string(asked.goal->number));
    }
    return asked;
}

TuneQuestion GoalQuestion(const GoalAsked& asked, const scenario::Scenario& scenario,
                          std::optional<TuneRange> range) {
    const TuneGoal& goal = *asked.goal;
    const TuneTarget target{std::string(goal.figure), goal.kind, goal.target(asked.number, FactsOf(scenario))};
    // Each goal's setting must be a known setting, because the lookup result is dereferenced
    // without a check.
    return MakeQuestion(*FindSetting(goal.setting), target, goal.statistic, range);
}

std::string GoalInWords(const GoalAsked& asked) {
    // N stands alone in the question: " N ".
    const std::string_view question = asked.goal->question;
    // Each question in the table contains " N ", so n points at the N itself and n + 1 resumes
    // just after it. With 2.5, "About one trip every N minutes" becomes "About one trip every 2.5
    // minutes".
    const std::size_t n = question.find(" N ") + 1;
    return std::string(question.substr(0, n)) + PlainNumber(asked.number) + std::string(question.substr(n + 1));
}

}  // namespace thornbrake::app
