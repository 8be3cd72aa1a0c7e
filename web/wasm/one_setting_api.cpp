// The module's side of the page's "One setting" view: the ready questions
// and each setting's useful range, a sweep planned and summarised from the
// runs the page's workers made, and a tune's search carried one round
// further. The page runs what these ask for on its workers; every number it
// shows comes from here, as `sweep` and `tune` compute it.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api_answer.h"
#include "app/input_error.h"
#include "app/seed_batch.h"
#include "app/settings/setting_effects.h"
#include "app/settings/settings_choice.h"
#include "app/statistics.h"
#include "app/sweep.h"
#include "app/tune/tune_goals.h"
#include "app/tune/tune_question.h"
#include "app/tune/tune_search.h"
#include "app/tune/tune_text.h"
#include "report/summary.h"
#include "settings/settings_table.h"

namespace thornbrake::web {
namespace {

using nlohmann::json;

json GoalJson(const app::TuneGoal& goal) {
    return {{"name", goal.name},           {"question", goal.question},
            {"number", goal.number},       {"example", goal.example},
            {"least", goal.least},         {"least_included", goal.leastIncluded},
            {"most", goal.most},           {"setting", goal.setting},
            {"figure", goal.figure},       {"statistic", app::StatisticName(goal.statistic)},
            {"modders", goal.modders}};
}

// A run's figures ({"key": value, ...}, as tb_seed_runs answers them) in the
// summary's order.
std::vector<double> FigureRow(const json& row) {
    std::vector<double> values;
    for (const report::Figure& f : report::EmptySummary()) {
        const auto found = row.find(std::string(f.key));
        if (found == row.end() || !found->is_number()) {
            throw std::invalid_argument("a run's figures lack " + std::string(f.key));
        }
        values.push_back(found->get<double>());
    }
    return values;
}

// The runs of each settings ([[row, ...], ...], every settings over the same
// seeds) as the batch `sweep` and `tune` summarise.
app::SeedBatch BatchOf(const std::vector<const json*>& runsPerSettings, std::uint64_t firstSeed) {
    app::SeedBatch batch;
    batch.firstSeed = firstSeed;
    for (const json* runs : runsPerSettings) {
        if (!runs->is_array() || runs->empty()) throw std::invalid_argument("a value without runs");
        if (batch.runs == 0) batch.runs = static_cast<int>(runs->size());
        if (static_cast<int>(runs->size()) != batch.runs) {
            throw std::invalid_argument("every value needs the same seeds");
        }
        std::vector<std::vector<double>> rows;
        for (const json& row : *runs) rows.push_back(FigureRow(row));
        batch.figures.push_back(std::move(rows));
    }
    return batch;
}

std::vector<app::SweepAxis> AxesOf(const json& texts) {
    std::vector<app::SweepAxis> axes;
    for (const json& text : texts) axes.push_back(app::ParseSweep(text.get<std::string>()));
    return axes;
}

json PointsJson(const std::vector<app::SweepPoint>& points) {
    json values = json::array();
    for (const app::SweepPoint& p : points) values.push_back(p.values);
    return values;
}

// The question as the page asks it: {"goal": "NAME=N"}, or {"vary", "target"
// ("FIGURE=VALUE", "FIGURE<=VALUE", ...), "stat" (optional)}; "range"
// ("LOW:HIGH") with either.
struct PageQuestion {
    app::TuneQuestion question;
    std::optional<app::GoalAsked> goal;
};

PageQuestion ReadQuestion(const json& asked, const scenario::Scenario& s) {
    std::optional<app::TuneRange> range;
    if (asked.contains("range")) range = app::ParseRange(asked["range"].get<std::string>());
    if (asked.contains("goal")) {
        const app::GoalAsked goal = app::ParseGoal(asked["goal"].get<std::string>());
        return {app::GoalQuestion(goal, s, range), goal};
    }
    std::optional<app::Statistic> statistic;
    if (asked.contains("stat")) statistic = app::ParseStatistic(asked["stat"].get<std::string>());
    const SettingSpec& setting = app::ParseVary(asked.at("vary").get<std::string>());
    return {app::MakeQuestion(setting, app::ParseTarget(asked.at("target").get<std::string>()), statistic, range),
            std::nullopt};
}

// The search replayed over what was measured ({"VALUE": [row, ...]}): each
// round whose values were all run is taken, as `tune` takes them; the first
// round with a value not yet run is what the page must run next (nullopt:
// the search is done).
std::optional<std::vector<std::int32_t>> Replay(app::TuneSearch& search, const app::TuneQuestion& question,
                                                const json& measured, std::uint64_t firstSeed) {
    while (!search.Done()) {
        const std::vector<std::int32_t>& values = search.Proposal();
        std::vector<std::int32_t> missing;
        std::vector<const json*> runs;
        for (const std::int32_t v : values) {
            const auto found = measured.find(std::to_string(v));
            if (found == measured.end()) {
                missing.push_back(v);
            } else {
                runs.push_back(&*found);
            }
        }
        if (!missing.empty()) return missing;
        const std::vector<std::int32_t> taken = values;
        search.Take(app::MeasureRuns(question, taken, BatchOf(runs, firstSeed)));
    }
    return std::nullopt;
}

}  // namespace
}  // namespace thornbrake::web

using namespace thornbrake;
using nlohmann::json;

extern "C" {

// The ready questions, each setting's useful range ({"Key": [low, high]}),
// and the amounts of the rules a tune may aim at, each in players' words.
EMSCRIPTEN_KEEPALIVE const char* tb_tune_kit() {
    return web::Guarded([] {
        json goals = json::array();
        for (const app::TuneGoal& goal : app::TuneGoals()) goals.push_back(web::GoalJson(goal));
        json ranges = json::object();
        for (const SettingSpec& s : kSettingTable) {
            const app::TuneRange r = app::SearchRangeOf(s);
            ranges[std::string(s.key)] = {r.low, r.high};
        }
        json amounts = json::array();
        for (const std::string& name : app::AmountNames()) {
            amounts.push_back({{"key", name}, {"words", app::FigureWords({name, std::nullopt})}});
        }
        return web::Answer({{"goals", goals}, {"ranges", ranges}, {"amounts", amounts}});
    });
}

// The points of a sweep (axes: ["KEY=FROM:TO:STEP", ...]) as `sweep` plans
// them, refused as it refuses them (a setting the scenario fixes, too many
// points): {"points": [[value per axis], ...]}.
EMSCRIPTEN_KEEPALIVE const char* tb_sweep_plan(const char* scenarioPath, const char* shownName,
                                               const char* settingsPath, const char* axesJson) {
    return web::Guarded([&] {
        const scenario::Scenario s = web::ReadScenario(scenarioPath);
        const std::vector<app::SweepAxis> axes = web::AxesOf(json::parse(axesJson));
        if (axes.size() == 2 && axes[0].key == axes[1].key) throw app::InputError("the two settings are one setting");
        const std::vector<app::SweepPoint> points =
            app::PlanSweep(s, shownName, axes, app::ChooseSettings(s, settingsPath));
        return web::Answer({{"points", web::PointsJson(points)}});
    });
}

// A sweep summarised as `sweep --json` writes it, from the runs of its
// points (runsJson: per point of the plan, its runs' figures from seed
// `firstSeed` on, or null for a point not run, which is left out), for the
// figures named in figuresJson.
EMSCRIPTEN_KEEPALIVE const char* tb_sweep(const char* scenarioPath, const char* shownName, const char* settingsPath,
                                          const char* axesJson, const char* runsJson, const char* firstSeed,
                                          const char* figuresJson) {
    return web::Guarded([&] {
        const scenario::Scenario s = web::ReadScenario(scenarioPath);
        const std::vector<app::SweepAxis> axes = web::AxesOf(json::parse(axesJson));
        const report::SettingsAsRead settings = app::ChooseSettings(s, settingsPath);
        const std::vector<app::SweepPoint> planned = app::PlanSweep(s, shownName, axes, settings);
        const json runs = json::parse(runsJson);
        if (!runs.is_array() || runs.size() != planned.size()) throw std::invalid_argument("runs for every point");
        std::vector<app::SweepPoint> points;
        std::vector<const json*> done;
        for (std::size_t p = 0; p < planned.size(); ++p) {
            if (runs[p].is_null()) continue;
            points.push_back(planned[p]);
            done.push_back(&runs[p]);
        }
        const std::vector<std::size_t> chosen = app::FigureIndices(
            report::EmptySummary(), json::parse(figuresJson).get<std::vector<std::string>>(), "figure");
        const app::SeedBatch batch = web::BatchOf(done, web::ParseSeed(firstSeed));
        return web::Answer(app::SweepJson(app::SummarizeSweep(s, shownName, settings, axes, points, batch, chosen)));
    });
}

// A tune carried as far as the runs measured so far allow (measuredJson:
// {"VALUE": [runs' figures from seed `firstSeed` on], ...}, `runs` seeds
// each): {"proposal": [values to run next]} while the search needs more,
// else {"tune": as `tune --json` writes it, "text": as `tune` prints it,
// "asked": the question in words, "says": a goal's answer in the player's
// words}. A question about an amount of the rules is answered at once.
EMSCRIPTEN_KEEPALIVE const char* tb_tune(const char* questionJson, const char* scenarioPath, const char* shownName,
                                         const char* settingsPath, const char* measuredJson, const char* firstSeed,
                                         int runs) {
    return web::Guarded([&] {
        const scenario::Scenario s = web::ReadScenario(scenarioPath);
        const web::PageQuestion asked = web::ReadQuestion(json::parse(questionJson), s);
        const report::SettingsAsRead settings = app::ChooseSettings(s, settingsPath);
        app::TuneResult result =
            app::PrepareTune(s, shownName, settings, asked.question, asked.goal, runs, web::ParseSeed(firstSeed));
        if (!result.question.figure.FromRules()) {
            app::TuneSearch search(result.question.Terms());
            if (const auto next = web::Replay(search, result.question, json::parse(measuredJson), result.firstSeed)) {
                return web::Answer({{"proposal", *next}});
            }
            result.answer = search.Answer();
        }
        json answer = {{"tune", app::TuneJson(result)}, {"text", app::TuneText(result)},
                       {"asked", app::QuestionText(result)}, {"says", nullptr}};
        if (result.goal) answer["says"] = result.goal->goal->says(result.answer.at.statistic, result.facts);
        return web::Answer(std::move(answer));
    });
}

}  // extern "C"
