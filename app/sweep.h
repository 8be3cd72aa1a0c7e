// A sweep: the same seeds of a scenario at every value of one setting (or at
// every pair of values of two), and each chosen figure's mean, p5, median and
// p95 at each value. Planned and summarised once here; the front ends run
// the points and render the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/seed_batch.h"
#include "app/statistics.h"
#include "report/settings_as_read.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::app {

// One swept setting: its key as the table spells it and its values.
struct SweepAxis {
    std::string key;
    std::vector<std::int32_t> values;
};

// Reads "KEY=FROM:TO:STEP"; throws InputError naming what is wrong.
SweepAxis ParseSweep(const std::string& text);

// One point of the sweep: a value per axis, and the settings it runs with.
struct SweepPoint {
    std::vector<std::int32_t> values;
    report::SettingsAsRead settings;
};

// Whether the scenario sets `key` in [overrides]: a value set there is the
// scenario's point, so neither a sweep nor a tune varies it.
bool ScenarioFixes(const scenario::Scenario& scenario, std::string_view key);

// `settings` with each axis's value of `values` set on top, its source
// naming them ("..., TripChance=40").
report::SettingsAsRead SettingsAt(const report::SettingsAsRead& settings, const std::vector<SweepAxis>& axes,
                                  const std::vector<std::int32_t>& values);

// Every point, the first axis outermost. Throws InputError for two axes on
// one setting, a swept setting the scenario fixes in [overrides] (named as
// `scenarioFile`), or too many points.
std::vector<SweepPoint> PlanSweep(const scenario::Scenario& scenario, const std::string& scenarioFile,
                                  const std::vector<SweepAxis>& axes, const report::SettingsAsRead& settings);

struct SweepFigure {
    std::size_t index = 0;         // in report::EmptySummary()
    std::vector<Spread> spreads;   // one per point
};

struct SweepResult {
    std::string scenarioFile;      // as named on the command line
    std::string scenarioName;
    double seconds = 0.0;
    report::SettingsAsRead settings;  // what every point starts from
    std::vector<SweepAxis> axes;
    std::vector<std::vector<std::int32_t>> points;  // the values of each point
    int runs = 0;
    std::uint64_t firstSeed = 0;
    std::uint64_t lastSeed = 0;
    std::vector<SweepFigure> figures;  // chosen, in the order asked for
};

// The figures a setting moves first, as indices into report::EmptySummary():
// a bush setting's trips, a horse setting's horse figures, ... Throws
// std::logic_error for a key that is none of the thirteen.
std::vector<std::size_t> FiguresMovedBy(std::string_view settingKey);

// The figures of `batch` (one settings per point) summarised: those asked for
// (`chosen`, indices into report::EmptySummary()), else up to four that vary:
// first those the swept settings move, then others.
SweepResult SummarizeSweep(const scenario::Scenario& scenario, const std::string& scenarioFile,
                           const report::SettingsAsRead& settings, const std::vector<SweepAxis>& axes,
                           const std::vector<SweepPoint>& points, const SeedBatch& batch,
                           const std::vector<std::size_t>& chosen);

// The renderings: what `sweep` prints, its --csv and its --json.
std::string SweepText(const SweepResult& sweep);
std::string SweepCsv(const SweepResult& sweep);
nlohmann::json SweepJson(const SweepResult& sweep);

// "TripChance=40, TripCooldown=2".
std::string PointName(const std::vector<SweepAxis>& axes, const std::vector<std::int32_t>& values);

}  // namespace thornbrake::app
