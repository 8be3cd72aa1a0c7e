// A tune's answer and how it was found, rendered: what `tune` prints and its
// --json. The page renders the same result its own way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/tune/tune_goals.h"
#include "app/tune/tune_question.h"
#include "app/tune/tune_search.h"
#include "report/settings_as_read.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::app {

struct TuneResult {
    std::string scenarioFile;  // as named on the command line
    std::string scenarioName;
    report::SettingsAsRead settings;  // what every value starts from
    TuneQuestion question;
    TuneAnswer answer;
    int runs = 0;  // seeds at each value; 0: answered from the rules
    std::uint64_t firstSeed = 0;
    std::uint64_t lastSeed = 0;
    std::optional<GoalAsked> goal;  // when asked as a goal
    GoalFacts facts;
};

// A tune about to be answered on `scenario` (named `scenarioFile`): the
// question checked against the scenario's [overrides], the seeds checked,
// and a question about an amount of the rules answered at once. A question
// about runs is left for the front end to search (runs > 0 seeds from
// `firstSeed`).
TuneResult PrepareTune(const scenario::Scenario& scenario, const std::string& scenarioFile,
                       const report::SettingsAsRead& settings, const TuneQuestion& question,
                       const std::optional<GoalAsked>& goal, int runs, std::uint64_t firstSeed);

// "cactus_fast.health" as players read it: "the health a cactus at a walk or
// run costs"; a figure of runs by its label.
std::string FigureWords(const TuneFigure& figure);

// "the TripChance from 0 to 202 whose mean of trips per minute over 60
// seeds (1 to 60) is nearest 0.5".
std::string QuestionText(const TuneResult& result);

std::string TuneText(const TuneResult& result);
nlohmann::json TuneJson(const TuneResult& result);

}  // namespace thornbrake::app
