// What a tune asks: which setting to vary over which range, which figure to
// watch through which statistic, and what to reach. A figure is either one
// of the runs' summary figures (trips_per_minute: the values are run over
// many seeds) or an amount the plugin's rules give for a settings record
// (cactus_fast.health: worked out, nothing run). Read from the user's words
// here, once, for the command line and the page alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/seed_batch.h"
#include "app/tune/tune_search.h"
#include "report/settings_as_read.h"
#include "settings/settings_table.h"
#include "sim/scenario/scenario.h"

namespace thornbrake::app {

// Over runs: mean, median, p5, p95. Of an amount the rules give as a range:
// its low end, its middle, its high end.
enum class Statistic : std::uint8_t { Mean, Median, P5, P95, Low, Middle, High };

std::string_view StatisticName(Statistic statistic);

// A decimal number as a user writes it ("0.5", "-3", "1e-2"), nothing
// around it; nullopt for anything else, and for one too large for a double.
std::optional<double> ParseDecimal(std::string_view text);

// A number as the tune's texts write it: at most three decimals, no
// trailing zeros ("0.411", "1.4", "120").
std::string PlainNumber(double value);

struct TuneFigure {
    std::string name;                         // "trips_per_minute", "cactus_fast.health"
    std::optional<std::size_t> summaryIndex;  // into report::EmptySummary(); nullopt: from the rules
    bool FromRules() const { return !summaryIndex.has_value(); }
};

// What the target says: "FIGURE=VALUE" (nearest), "FIGURE<=VALUE" and
// "FIGURE>=VALUE" (the largest value that keeps within).
struct TuneTarget {
    std::string figure;
    TuneKind kind = TuneKind::Closest;
    double value = 0.0;
};

struct TuneRange {
    std::int32_t low = 0;
    std::int32_t high = 0;
};

struct TuneQuestion {
    const SettingSpec* setting = nullptr;
    TuneRange range;
    bool rangeGiven = false;  // --range, rather than the setting's own
    TuneFigure figure;
    Statistic statistic = Statistic::Mean;
    TuneKind kind = TuneKind::Closest;
    double target = 0.0;

    SearchTerms Terms() const;
};

// A range spans at most this many steps (HIGH - LOW): a stretch that halving
// cannot settle is run value by value.
inline constexpr std::int64_t kMostRangeSpan = 1000;

// The values a setting is searched over when no range is given: what it can
// usefully be (a modifier from 0, none, to 100; a trip chance up to where
// every draw trips; ...).
TuneRange SearchRangeOf(const SettingSpec& setting);

// The user's words, each refused with an InputError that names the option
// and what is wrong.
const SettingSpec& ParseVary(std::string_view key);
TuneTarget ParseTarget(std::string_view text);
TuneRange ParseRange(std::string_view text);
Statistic ParseStatistic(std::string_view text);

// The question put together: the figure found among the summary's or the
// rules' amounts, the statistic checked against it (default: the mean of
// runs, the middle of an amount), the range given or the setting's own.
TuneQuestion MakeQuestion(const SettingSpec& setting, const TuneTarget& target,
                          std::optional<Statistic> statistic, std::optional<TuneRange> range);

// Throws InputError (naming `scenarioFile`) when the scenario fixes the
// setting in [overrides], which would hide every value tried.
void CheckVariable(const TuneQuestion& question, const scenario::Scenario& scenario, const std::string& scenarioFile);

// The settings each proposed value runs with: `settings` with the value set
// on top, named so ("..., TripChance=3").
std::vector<report::SettingsAsRead> SettingsForValues(const TuneQuestion& question,
                                                      const report::SettingsAsRead& settings,
                                                      std::span<const std::int32_t> values);

// What the runs of `values` (batch: one settings per value, same seeds)
// gave, for the search to take.
std::vector<Measured> MeasureRuns(const TuneQuestion& question, std::span<const std::int32_t> values,
                                  const SeedBatch& batch);

// A question about an amount of the rules, answered at every value of its
// range from `settings` with the value set on top; nothing is run.
TuneAnswer AnswerFromRules(const TuneQuestion& question, const report::SettingsAsRead& settings);

}  // namespace thornbrake::app
