/*
 * Turns a TuneResult into the words `tune` prints and into its JSON. PrepareTune fills in the
 * question, the scenario and the seeds. It answers a question about the rules at once and leaves
 * the answer to a question about runs for the search to fill before TuneText or TuneJson is
 * called. TuneText stacks a key=value line, the goal if one was asked, the scenario line,
 * QuestionText, then AnswerLine and MethodLine. Each helper in the unnamed namespace builds one
 * sentence or clause from the same result.
 */
#include "app/tune/tune_text.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/settings/setting_effects.h"
#include "report/report_json.h"
#include "report/summary.h"

namespace thornbrake::app {
namespace {

// The JSON spelling of a kind: the closest kind is spelled "nearest", and a value outside the
// enumerators falls through the switch to that as well.
std::string_view KindName(TuneKind kind) {
    switch (kind) {
        case TuneKind::Closest: return "nearest";
        case TuneKind::LargestAtMost: return "largest_at_most";
        case TuneKind::LargestAtLeast: return "largest_at_least";
    }
    return "nearest";
}

// The JSON spelling of a method, with "spread" for any value the switch does not name.
std::string_view MethodName(TuneMethod method) {
    switch (method) {
        case TuneMethod::Spread: return "spread";
        case TuneMethod::Bisection: return "bisection";
        case TuneMethod::Scan: return "scan";
        case TuneMethod::Rules: return "rules";
    }
    return "spread";
}

// Inserts a comma every three digits from the right: 1234567 has 7 digits, so commas go in at 4
// and then at 1, giving "1234,567" and then "1,234,567".
std::string Thousands(std::int64_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// "mean of trips per minute over 60 seeds (1 to 60)", "middle of the health a
// cactus at a walk or run costs".
std::string StatisticOf(const TuneResult& r) {
    const std::string stat(StatisticName(r.question.statistic));
    // A figure from the rules is worked out, not run, so no seed count is given.
    if (r.question.figure.FromRules()) return stat + " of " + FigureWords(r.question.figure);
    // "seed" is singular only for one run; firstSeed and lastSeed are the ones PrepareTune stored.
    return fmt::format("{} of {} over {} seed{} ({} to {})", stat, FigureWords(r.question.figure), r.runs,
                       r.runs == 1 ? "" : "s", r.firstSeed, r.lastSeed);
}

std::string Range(const TuneQuestion& q) { return fmt::format("from {} to {}", q.range.low, q.range.high); }

// "nearest 0.5", "at most 0.05".
std::string Wanted(const TuneQuestion& q) {
    switch (q.kind) {
        case TuneKind::Closest: return "nearest " + PlainNumber(q.target);
        case TuneKind::LargestAtMost: return "at most " + PlainNumber(q.target);
        case TuneKind::LargestAtLeast: return "at least " + PlainNumber(q.target);
    }
    // Reached only for a kind outside the enumerators.
    return "";
}

// "0 at 0, 1.4 at 2", the neighbours that are in the range.
std::string Neighbours(const TuneAnswer& a) {
    std::string text;
    // below comes first, so the text reads in order of value; an absent side is left out without a
    // stray comma.
    for (const std::optional<Measured>& m : {a.below, a.above}) {
        if (m) text += (text.empty() ? "" : ", ") + PlainNumber(m->statistic) + " at " + std::to_string(m->value);
    }
    return text;
}

// For a limit: every value up to the answer keeps within it; larger values
// run that keep within again are named, since they are no answer.
std::string StretchWithin(const TuneResult& r) {
    // At most this many larger values are listed and the rest are counted: nine give six and " and
    // 3 more".
    constexpr std::size_t kMostNamed = 6;
    const TuneQuestion& q = r.question;
    std::string text = fmt::format("Every value from {} to {} keeps the {} {}.\n", q.range.low, r.answer.at.value,
                                   StatisticName(q.statistic), Wanted(q));
    std::vector<std::string> again;
    for (const Measured& m : r.answer.measured) {
        // Only values above the answer that still meet the limit are collected; those at or below
        // it are covered by the first sentence.
        if (m.value > r.answer.at.value && MeetsLimit(q.kind, m.statistic, q.target)) {
            again.push_back(PlainNumber(m.statistic) + " at " + std::to_string(m.value));
        }
    }
    if (again.empty()) return text;
    std::string list;
    for (std::size_t i = 0; i < again.size() && i < kMostNamed; ++i) list += (i == 0 ? "" : ", ") + again[i];
    if (again.size() > kMostNamed) list += fmt::format(" and {} more", again.size() - kMostNamed);
    return text + fmt::format("Some larger values keep within it again ({}), but a smaller value does not, so they "
                              "are no answer.\n",
                              list);
}

// A target no whole value meets exactly, between the answer and a
// neighbour: said, with the two values.
std::string Between(const TuneResult& r) {
    const TuneAnswer& a = r.answer;
    const double t = r.question.target;
    // Only the closest kind has a target to fall between, and an exact hit needs no remark.
    if (r.question.kind != TuneKind::Closest || a.at.statistic == t) return "";
    for (const std::optional<Measured>& other : {a.below, a.above}) {
        // Skips a neighbour that is absent, or whose statistic lies on the same side of the target
        // as the answer's: with target 0.5 and the answer at 0.45, a neighbour at 0.6 passes and
        // one at 0.4 does not.
        if (!other || std::min(other->statistic, a.at.statistic) > t || std::max(other->statistic, a.at.statistic) < t) {
            continue;
        }
        // low and high order the pair by setting value, not by statistic, so the smaller value is
        // named first.
        const Measured& low = other->value < a.at.value ? *other : a.at;
        const Measured& high = other->value < a.at.value ? a.at : *other;
        // When this neighbour is the tie, neither value is nearer, and AnswerLine's tie sentence
        // says which one was kept.
        const bool tie = a.tiedWith && a.tiedWith->value == other->value;
        // With target 0.5, answer 3 at 0.45 and neighbour 4 at 0.6, this gives "it lies between 3
        // (0.45) and 4 (0.6), and 3 is nearer".
        return fmt::format("No value gives {} exactly: it lies between {} ({}) and {} ({}){}.\n", PlainNumber(t),
                           low.value, PlainNumber(low.statistic), high.value, PlainNumber(high.statistic),
                           tie ? "" : fmt::format(", and {} is nearer", a.at.value));
    }
    return "";
}

std::string AnswerLine(const TuneResult& r) {
    const TuneQuestion& q = r.question;
    const TuneAnswer& a = r.answer;
    const std::string key = q.setting->key;
    const std::string stat(StatisticName(q.statistic));
    // An empty neighbour text leaves out the parentheses entirely.
    const std::string beside = Neighbours(a).empty() ? "" : " (" + Neighbours(a) + ")";
    std::string text;
    // Unreached: the closest kind says what no value gives, and a limit says what no value keeps;
    // both name the nearest measured value.
    if (!a.reached) {
        text = q.kind == TuneKind::Closest
                   ? fmt::format("No {} {} gives {}: the nearest is {} at {}={}{}.\n", key, Range(q),
                                 PlainNumber(q.target), PlainNumber(a.at.statistic), key, a.at.value, beside)
                   : fmt::format("No {} {} keeps the {} {}: the nearest is {} at {}={}{}.\n", key, Range(q), stat,
                                 Wanted(q), PlainNumber(a.at.statistic), key, a.at.value, beside);
    } else {
        text = fmt::format("At {}={} the {} is {}{}.\n", key, a.at.value, stat, PlainNumber(a.at.statistic), beside);
        text += Between(r);
    }
    // The band is the low and high worked out from the rules for a rules figure, and the 5th to
    // 95th percentiles of the runs otherwise.
    text += fmt::format("{} there: {} to {}.\n", q.figure.FromRules() ? "Its range" : "p5 to p95",
                        PlainNumber(a.at.bandLow), PlainNumber(a.at.bandHigh));
    // Only a limit that was reached has a stretch up to the answer to describe.
    if (q.kind != TuneKind::Closest && a.reached) text += StretchWithin(r);
    // tiedWith is a second value as near as the answer; the answer is the one nearer the setting's
    // default.
    if (a.tiedWith) {
        text += fmt::format("{} at {} is as near; a tie goes to the value nearer the default, {}.\n",
                            PlainNumber(a.tiedWith->statistic), a.tiedWith->value, q.setting->fallback);
    }
    // Points to --range only when no range was given.
    if (!a.reached && !q.rangeGiven) {
        text += fmt::format("That range is what {} usually holds; --range looks further.\n", key);
    }
    return text;
}

// The statistic measured at `value`, or 0.0 when that value was not among those measured.
double StatisticAt(const TuneAnswer& a, std::int32_t value) {
    for (const Measured& m : a.measured) {
        if (m.value == value) return m.statistic;
    }
    return 0.0;
}

std::string MethodLine(const TuneResult& r) {
    const TuneQuestion& q = r.question;
    const TuneAnswer& a = r.answer;
    const std::string stat(StatisticName(q.statistic));
    // The spread that opens every method except Rules: spreadValues values around the default, at
    // steps doubling outward.
    const std::string spread = fmt::format(
        "the first {} values, from the default ({}) by steps of 1, 2, 4, ... either way", a.spreadValues,
        q.setting->fallback);
    std::string text;
    switch (a.method) {
        case TuneMethod::Rules:
            // A rules answer ran nothing, so it returns before the steadiness and run-count
            // sentences.
            return fmt::format("Worked out from the plugin's rules at every value {}; nothing was run.\n", Range(q));
        case TuneMethod::Scan:
            // A spreadValues of 0 means the scan covered the whole range with no spread before it.
            if (a.spreadValues == 0) {
                text = fmt::format("Every value {} was run.\n", Range(q));
            } else {
                text = fmt::format("Found by a scan: {}, put it between {} and {}, where the {} does not rise or "
                                   "fall steadily, so every value between them was run.\n",
                                   spread, a.stretchFrom, a.stretchTo, stat);
            }
            break;
        case TuneMethod::Bisection:
            // Rising or falling is read from the statistics at the two ends of the stretch;
            // halvings is the number of values run inside it.
            text = fmt::format("Found by bisection: {}, put it between {} and {}, where the {} {} steadily; {} "
                               "value{} between them settled it.\n",
                               spread, a.stretchFrom, a.stretchTo, stat,
                               StatisticAt(a, a.stretchFrom) <= StatisticAt(a, a.stretchTo) ? "rises" : "falls",
                               a.halvings, a.halvings == 1 ? "" : "s");
            break;
        case TuneMethod::Spread: text = "Found among " + spread + ".\n"; break;
    }
    // Below a limit's answer every value was run; what lies between values
    // run above it changes nothing.
    const bool limitMet = q.kind != TuneKind::Closest && a.reached;
    // The warning is left out for a scan, which ran every value in its stretch, and for a limit
    // that was reached.
    if (!a.steady && a.method != TuneMethod::Scan && !limitMet) {
        text += fmt::format("Over all the values run the {} does not rise or fall steadily, so a value between "
                            "those run may come as near.\n",
                            stat);
    }
    // Each measured value was run once per seed: 12 values over 60 seeds make 720 runs.
    const std::int64_t runs = static_cast<std::int64_t>(a.measured.size()) * r.runs;
    text += fmt::format("It took {} run{}: {} value{}, each over the same {} seed{}.\n", Thousands(runs),
                        runs == 1 ? "" : "s", a.measured.size(), a.measured.size() == 1 ? "" : "s", r.runs,
                        r.runs == 1 ? "" : "s");
    return text;
}

// A rules figure names its band "low" and "high", and a figure of runs names it "p5" and "p95".
nlohmann::json MeasuredJson(const Measured& m, bool fromRules) {
    return {{"value", m.value},
            {"statistic", m.statistic},
            {fromRules ? "low" : "p5", m.bandLow},
            {fromRules ? "high" : "p95", m.bandHigh}};
}

}  // namespace

TuneResult PrepareTune(const scenario::Scenario& scenario, const std::string& scenarioFile,
                       const report::SettingsAsRead& settings, const TuneQuestion& question,
                       const std::optional<GoalAsked>& goal, int runs, std::uint64_t firstSeed) {
    // The variable is checked against the scenario before anything is built, so a bad question
    // stops here.
    CheckVariable(question, scenario, scenarioFile);
    TuneResult result;
    result.question = question;
    result.scenarioFile = scenarioFile;
    result.scenarioName = scenario.name;
    result.settings = settings;
    result.goal = goal;
    result.facts = FactsOf(scenario);
    // A rules question is answered here and leaves runs and both seeds at 0, which TuneResult
    // reads as an answer from the rules.
    if (question.figure.FromRules()) {
        result.answer = AnswerFromRules(question, settings);
        return result;
    }
    // A question about runs gets its seeds checked and its answer left at the default for the
    // search to fill.
    CheckSeedRange(firstSeed, runs);
    result.runs = runs;
    result.firstSeed = firstSeed;
    // Seeds are consecutive: first 1 with 60 runs gives last 60.
    result.lastSeed = firstSeed + static_cast<std::uint64_t>(runs) - 1;
    return result;
}

std::string FigureWords(const TuneFigure& figure) {
    // A figure of runs is named by the label at its summaryIndex in the empty summary.
    if (!figure.FromRules()) return std::string(report::EmptySummary()[*figure.summaryIndex].label);
    // A rules figure is named "<key>.<part>": "cactus_fast.health" splits into key "cactus_fast"
    // and part "health".
    const std::size_t dot = figure.name.find('.');
    const std::string key = figure.name.substr(0, dot);
    const std::string part = figure.name.substr(dot + 1);
    // Trip chances are matched before effects, and for them the part is not read.
    for (const TripChance& trip : DefaultEffects().trips) {
        if (trip.key == key) return "the rolls of 100 that trip " + std::string(trip.what);
    }
    const std::string what(FindEffect(DefaultEffects(), key)->what);
    if (part == "health") return "the health " + what + " costs";
    // Any part other than "health" or "stamina" is worded as dead-eye.
    return "the " + std::string(part == "stamina" ? "stamina" : "dead-eye") + " " + what + " drains";
}

std::string QuestionText(const TuneResult& r) {
    const TuneQuestion& q = r.question;
    if (q.kind == TuneKind::Closest) {
        return fmt::format("the {} {} whose {} is {}", q.setting->key, Range(q), StatisticOf(r), Wanted(q));
    }
    return fmt::format("the largest {} {} up to which the {} stays {}", q.setting->key, Range(q), StatisticOf(r),
                       Wanted(q));
}

std::string TuneText(const TuneResult& r) {
    const TuneQuestion& q = r.question;
    const TuneAnswer& a = r.answer;
    // The answer comes first, alone as key=value, then a blank line before the explanation.
    std::string text = fmt::format("{}={}\n\n", q.setting->key, a.at.value);
    if (r.goal) {
        // The goal's own words about the answer's statistic use the facts PrepareTune took from
        // the scenario.
        text += fmt::format("Asked: {}.\nAt {}={}: {}.\n\n", GoalInWords(*r.goal), q.setting->key, a.at.value,
                            r.goal->goal->says(a.at.statistic, r.facts));
    }
    text += fmt::format("{} ({}); settings: {}.\n", r.scenarioName, r.scenarioFile, r.settings.source);
    text += "Asked for: " + QuestionText(r) + ".\n";
    text += AnswerLine(r) + MethodLine(r);
    return text;
}

nlohmann::json TuneJson(const TuneResult& r) {
    const TuneQuestion& q = r.question;
    const TuneAnswer& a = r.answer;
    const bool rules = q.figure.FromRules();
    // An absent neighbour or tie becomes JSON null rather than a missing key.
    auto optional = [rules](const std::optional<Measured>& m) {
        return m ? MeasuredJson(*m, rules) : nlohmann::json(nullptr);
    };
    nlohmann::json measured = nlohmann::json::array();
    for (const Measured& m : a.measured) measured.push_back(MeasuredJson(m, rules));
    nlohmann::json j;
    j["scenario"] = {{"file", r.scenarioFile}, {"name", r.scenarioName}};
    j["settings"] = report::SettingsToJson(r.settings);
    j["setting"] = q.setting->key;
    // range and stretch are two-element arrays, low end first.
    j["range"] = {q.range.low, q.range.high};
    j["figure"] = q.figure.name;
    j["from_rules"] = rules;
    j["statistic"] = StatisticName(q.statistic);
    j["kind"] = KindName(q.kind);
    j["target"] = q.target;
    if (r.goal) j["goal"] = {{"name", r.goal->goal->name}, {"number", r.goal->number}, {"question", GoalInWords(*r.goal)}};
    j["value"] = a.at.value;
    j["reached"] = a.reached;
    j["at"] = MeasuredJson(a.at, rules);
    j["below"] = optional(a.below);
    j["above"] = optional(a.above);
    j["tied_with"] = optional(a.tiedWith);
    j["method"] = MethodName(a.method);
    j["stretch"] = {a.stretchFrom, a.stretchTo};
    j["halvings"] = a.halvings;
    j["spread_values"] = a.spreadValues;
    j["steady"] = a.steady;
    j["runs_per_value"] = r.runs;
    // Seeds are null for a rules answer, which ran nothing.
    j["seeds"] = rules ? nlohmann::json(nullptr) : nlohmann::json{{"first", r.firstSeed}, {"last", r.lastSeed}};
    // The same product as the run count in MethodLine; it is 0 for a rules answer, whose runs stay
    // 0.
    j["runs"] = static_cast<std::int64_t>(a.measured.size()) * r.runs;
    j["measured"] = measured;
    return j;
}

}  // namespace thornbrake::app
