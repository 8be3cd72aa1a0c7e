/*
 * Turns --vary, --target, --range and --stat texts into a TuneQuestion. The figure watched is
 * either a summary figure of runs or an amount of the rules, and each kind allows its own set of
 * statistics. A question is answered in one of two ways. One runs a batch with SettingsForValues
 * and reduces it with MeasureRuns. The other, AnswerFromRules, computes the rule amounts directly
 * at every value of the range. Both hand their list of Measured values to AnswerAmong to pick the
 * answer.
 */
#include "app/tune/tune_question.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "app/input_error.h"
#include "app/settings/setting_effects.h"
#include "app/statistics.h"
#include "app/sweep.h"
#include "report/summary.h"
#include "settings/setting_lookup.h"
#include "sim/text/nearest_name.h"

namespace thornbrake::app {
namespace {

// Statistics that summarise a figure over many runs, as opposed to the next line's, which pick
// from an amount's low-to-high range.
constexpr Statistic kOverRuns[] = {Statistic::Mean, Statistic::Median, Statistic::P5, Statistic::P95};
constexpr Statistic kOfAmounts[] = {Statistic::Low, Statistic::Middle, Statistic::High};

// Joins names in English: "mean, median, p5 or p95".
std::string Listed(std::span<const Statistic> statistics) {
    std::string list;
    for (std::size_t i = 0; i < statistics.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == statistics.size() ? " or " : ", ") + std::string(StatisticName(statistics[i]));
    }
    return list;
}

// Accepts only a complete int32 in from_chars' form, so "12a" and values past int32 give nothing.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The smallest trip chance at which every draw trips in every kind of bush
// and band: above it nothing changes.
std::int32_t EveryDrawTrips() {
    // First computes the trip effects at the largest possible chance. It then tries chances upward
    // from 0 until every entry's rollsThatTrip matches that largest case.
    Settings s = DefaultSettings();
    s.TripChance = std::numeric_limits<std::int32_t>::max();
    const SettingsEffects most = EffectsOf(s);
    for (std::int32_t chance = 0;; ++chance) {
        s.TripChance = chance;
        const SettingsEffects e = EffectsOf(s);
        bool all = true;
        for (std::size_t i = 0; i < e.trips.size(); ++i) {
            all = all && e.trips[i].rollsThatTrip == most.trips[i].rollsThatTrip;
        }
        if (all) return chance;
    }
}

double AmountStatistic(const AmountRange& amount, Statistic statistic) {
    switch (statistic) {
        case Statistic::Low: return static_cast<double>(amount.low);
        case Statistic::High: return static_cast<double>(amount.high);
        default: break;
    }
    // Middle, and any statistic not handled above, is the midpoint: low 10 and high 15 give 12.5.
    return (static_cast<double>(amount.low) + static_cast<double>(amount.high)) / 2.0;
}

double SpreadStatistic(const Spread& spread, Statistic statistic) {
    switch (statistic) {
        case Statistic::Median: return spread.median;
        case Statistic::P5: return spread.p5;
        case Statistic::P95: return spread.p95;
        default: break;
    }
    return spread.mean;
}

}  // namespace

std::string_view StatisticName(Statistic statistic) {
    switch (statistic) {
        case Statistic::Mean: return "mean";
        case Statistic::Median: return "median";
        case Statistic::P5: return "p5";
        case Statistic::P95: return "p95";
        case Statistic::Low: return "low";
        case Statistic::Middle: return "middle";
        case Statistic::High: return "high";
    }
    // Reached only for a value outside the listed enumerators.
    return "mean";
}

std::optional<double> ParseDecimal(std::string_view text) {
    // Checked here, read by strtod: the page's C++ library has no
    // floating-point from_chars, and strtod alone would take "inf", "0x1f"
    // or leading spaces.
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    // Accepts an optional sign, digits, an optional point with more digits (at least one digit in
    // all), then an optional exponent with at least one digit. ".5" and "5." pass, while ".", "1e"
    // and " 1" fail.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    // An exponent too large for a double, such as "1e999", comes back as infinity and is refused
    // here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string PlainNumber(double value) {
    // Rounds to three decimals and trims trailing zeros: 2.500 becomes "2.5", 3.000 becomes "3",
    // and -0.0004 becomes "-0.000", then "-0", which is returned as "0".
    std::string text = fmt::format("{:.3f}", value);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

SearchTerms TuneQuestion::Terms() const { return {range.low, range.high, setting->fallback, kind, target}; }

TuneRange SearchRangeOf(const SettingSpec& setting) {
    switch (setting.kind) {
        case SettingKind::AmountModifier: return {0, 100};
        case SettingKind::Switch: return {0, 1};
        case SettingKind::TickCount: return {0, 120};
        case SettingKind::TripChance: {
            // The static means the search runs once, on the first TripChance range asked for.
            static const std::int32_t most = EveryDrawTrips();
            return {0, most};
        }
        // Cooldown is the only kind whose range starts below 0.
        case SettingKind::Cooldown: return {-1, 60};
    }
    return {0, 100};
}

const SettingSpec& ParseVary(std::string_view key) {
    if (const SettingSpec* setting = FindSetting(key)) return *setting;
    std::vector<std::string_view> keys;
    // The suggestion is drawn from every key in the settings table.
    for (const SettingSpec& s : kSettingTable) keys.emplace_back(s.key);
    std::string message = "--vary " + std::string(key) + ": not one of the thirteen settings";
    if (const auto nearest = text::NearestName(key, std::span<const std::string_view>(keys))) {
        message += "; did you mean '" + *nearest + "'?";
    }
    throw InputError(message);
}

TuneTarget ParseTarget(std::string_view text) {
    TuneTarget target;
    // "<=" and ">=" are tried before a bare '=', because each contains one. Looking for '=' first
    // would leave "died<" as the figure. "died<=0.05" gives figure died, LargestAtMost and 0.05.
    std::size_t at = text.find("<=");
    std::size_t width = 2;
    target.kind = TuneKind::LargestAtMost;
    if (at == std::string_view::npos) {
        at = text.find(">=");
        target.kind = TuneKind::LargestAtLeast;
    }
    if (at == std::string_view::npos) {
        at = text.find('=');
        width = 1;
        target.kind = TuneKind::Closest;
    }
    const std::string shown = "--target " + std::string(text);
    // An operator at position 0 means the figure name is empty.
    if (at == std::string_view::npos || at == 0) {
        throw InputError(shown + ": write FIGURE=VALUE (nearest), FIGURE<=VALUE or FIGURE>=VALUE (the largest "
                                 "setting that keeps within)");
    }
    target.figure = std::string(text.substr(0, at));
    const std::string_view number = text.substr(at + width);
    const std::optional<double> value = ParseDecimal(number);
    if (!value) throw InputError(shown + ": '" + std::string(number) + "' is not a number");
    target.value = *value;
    return target;
}

TuneRange ParseRange(std::string_view text) {
    const std::string shown = "--range " + std::string(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) throw InputError(shown + ": write LOW:HIGH, two whole numbers");
    const std::optional<std::int32_t> low = WholeNumber(text.substr(0, colon));
    const std::optional<std::int32_t> high = WholeNumber(text.substr(colon + 1));
    if (!low || !high) throw InputError(shown + ": write LOW:HIGH, two whole numbers a setting can hold");
    if (*low > *high) throw InputError(shown + ": LOW must not be above HIGH");
    // The span is computed in 64 bits, so -2147483648:2147483647 gives about 4.3 billion instead
    // of overflowing, and is refused.
    if (static_cast<std::int64_t>(*high) - *low > kMostRangeSpan) {
        throw InputError(fmt::format("{}: a range spans at most {} (HIGH - LOW)", shown, kMostRangeSpan));
    }
    return {*low, *high};
}

Statistic ParseStatistic(std::string_view text) {
    // Both lists are searched, so any of the seven names is accepted here. MakeQuestion later
    // checks that it suits the figure.
    for (const auto list : {std::span<const Statistic>(kOverRuns), std::span<const Statistic>(kOfAmounts)}) {
        for (const Statistic s : list) {
            if (StatisticName(s) == text) return s;
        }
    }
    throw InputError("--stat " + std::string(text) + ": give " + Listed(kOverRuns) + " for a figure of runs, " +
                     Listed(kOfAmounts) + " for an amount of the rules");
}

TuneQuestion MakeQuestion(const SettingSpec& setting, const TuneTarget& target,
                          std::optional<Statistic> statistic, std::optional<TuneRange> range) {
    TuneQuestion q;
    q.setting = &setting;
    q.kind = target.kind;
    q.target = target.value;
    q.figure.name = target.figure;
    // The figure is first looked up as a summary figure, then as a rule amount. Only when it is
    // neither is the error built, with the nearest name from both lists.
    q.figure.summaryIndex = report::FigureIndex(report::EmptySummary(), target.figure);
    if (!q.figure.summaryIndex && !NamedAmount(DefaultEffects(), target.figure)) {
        std::vector<std::string> names;
        for (const report::Figure& f : report::EmptySummary()) names.emplace_back(f.key);
        const std::vector<std::string> amounts = AmountNames();
        names.insert(names.end(), amounts.begin(), amounts.end());
        std::string message = "--target " + target.figure + ": no such figure";
        if (const auto nearest = text::NearestName(target.figure, std::span<const std::string>(names))) {
            message += "; did you mean '" + *nearest + "'?";
        }
        throw InputError(message + " (the summary's figures, as stats --json names them, or an amount such as "
                                   "cactus_fast.health or trip_run.chance)");
    }
    const std::span<const Statistic> allowed =
        q.figure.FromRules() ? std::span<const Statistic>(kOfAmounts) : std::span<const Statistic>(kOverRuns);
    // When no statistic is given, the default is middle for an amount and mean for a figure of
    // runs. A given statistic must belong to the matching list, so "--stat p5" on
    // cactus_fast.health is refused.
    q.statistic = statistic.value_or(q.figure.FromRules() ? Statistic::Middle : Statistic::Mean);
    if (std::find(allowed.begin(), allowed.end(), q.statistic) == allowed.end()) {
        throw InputError("--stat " + std::string(StatisticName(q.statistic)) + ": " + target.figure +
                         (q.figure.FromRules() ? " is an amount of the rules, a range; give " + Listed(kOfAmounts)
                                               : " is a figure of runs; give " + Listed(kOverRuns)));
    }
    // Records whether the range was given, since an unset one is replaced by the setting's own
    // search range on the next line.
    q.rangeGiven = range.has_value();
    q.range = range.value_or(SearchRangeOf(setting));
    return q;
}

void CheckVariable(const TuneQuestion& question, const scenario::Scenario& scenario, const std::string& scenarioFile) {
    if (ScenarioFixes(scenario, question.setting->key)) {
        throw InputError(scenarioFile + ": the scenario sets " + question.setting->key +
                         " in [overrides], which would hide every value tried; vary another setting");
    }
}

// Treats each value as a one-axis sweep point, so each settings' source ends with "KEY=value".
std::vector<report::SettingsAsRead> SettingsForValues(const TuneQuestion& question,
                                                      const report::SettingsAsRead& settings,
                                                      std::span<const std::int32_t> values) {
    const std::vector<SweepAxis> axis = {{question.setting->key, {}}};
    std::vector<report::SettingsAsRead> all;
    for (const std::int32_t v : values) all.push_back(SettingsAt(settings, axis, {v}));
    return all;
}

std::vector<Measured> MeasureRuns(const TuneQuestion& question, std::span<const std::int32_t> values,
                                  const SeedBatch& batch) {
    // Point i of the batch must be values[i], and the figure must be a summary figure, because its
    // index is dereferenced.
    if (batch.figures.size() != values.size()) throw std::logic_error("a batch holds one settings per value");
    std::vector<Measured> measured;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Spread spread = SpreadOf(batch.Column(i, *question.figure.summaryIndex));
        // The chosen statistic drives the answer, while p5 and p95 are kept alongside it.
        measured.push_back({values[i], SpreadStatistic(spread, question.statistic), spread.p5, spread.p95});
    }
    return measured;
}

TuneAnswer AnswerFromRules(const TuneQuestion& question, const report::SettingsAsRead& settings) {
    // Copies every setting's value in table order, then changes only the varied one for each value
    // in the range.
    std::array<std::int32_t, kSettingTable.size()> raw{};
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = settings.readings[i].value;
    std::vector<Measured> all;
    // Steps in 64 bits so a range ending at the int32 maximum cannot wrap. Every value in the
    // range is computed, with no runs.
    for (std::int64_t v = question.range.low; v <= question.range.high; ++v) {
        raw[SettingIndex(*question.setting)] = static_cast<std::int32_t>(v);
        // The figure must name an amount here, which MakeQuestion checked against the summary and
        // the amounts. The amount's low and high stand in the places p5 and p95 take in
        // MeasureRuns.
        const AmountRange amount = *NamedAmount(EffectsOf(TypedSettings(raw)), question.figure.name);
        all.push_back({static_cast<std::int32_t>(v), AmountStatistic(amount, question.statistic),
                       static_cast<double>(amount.low), static_cast<double>(amount.high)});
    }
    TuneAnswer answer = AnswerAmong(question.Terms(), all);
    answer.method = TuneMethod::Rules;
    // The stretch reported is the whole range, since every value in it was computed.
    answer.stretchFrom = question.range.low;
    answer.stretchTo = question.range.high;
    return answer;
}

}  // namespace thornbrake::app
