// Ready questions in players' words, each turned into a tune: which setting
// it varies, which figure and statistic it watches, and how the player's
// number becomes the target. The command line's --goal and the page's
// questions are this one table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/tune/tune_question.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::app {

// What a goal reads from the scenario.
struct GoalFacts {
    double characterFullHealth = 0.0;
};

GoalFacts FactsOf(const scenario::Scenario& scenario);

struct TuneGoal {
    std::string_view name;      // as --goal NAME=N names it: "trip-every"
    std::string_view question;  // for players, N their number: "About one trip every N minutes"
    std::string_view number;    // what N is, and which numbers it takes
    double example = 0.0;       // an N worth trying first
    double least = 0.0;         // N's bounds; the least itself only if `leastIncluded`
    bool leastIncluded = true;
    double most = 0.0;
    std::string_view setting;
    std::string_view figure;
    Statistic statistic = Statistic::Mean;
    TuneKind kind = TuneKind::Closest;
    std::string_view modders;   // how N becomes the target, in the tools' words
    double (*target)(double number, const GoalFacts& facts) = nullptr;
    // The answer in the player's words, from the statistic at a value:
    // "about one trip every 2.4 minutes".
    std::string (*says)(double statistic, const GoalFacts& facts) = nullptr;
};

std::span<const TuneGoal> TuneGoals();

// A goal and the player's number, from "NAME=N". Throws InputError naming
// what is wrong (an unknown name with the nearest, a number out of bounds).
struct GoalAsked {
    const TuneGoal* goal = nullptr;
    double number = 0.0;
};
GoalAsked ParseGoal(std::string_view text);

// The tune a goal asks for on this scenario, over the setting's own range
// or `range`.
TuneQuestion GoalQuestion(const GoalAsked& asked, const scenario::Scenario& scenario,
                          std::optional<TuneRange> range);

// "About one trip every 2 minutes", with the player's number in place of N.
std::string GoalInWords(const GoalAsked& asked);

}  // namespace thornbrake::app
