/*
 * Turns "KEY=FROM:TO:STEP" texts into axes, expands one or two axes into every point with its
 * settings, then reduces a batch of runs into one Spread per figure per point. ParseSweep and
 * PlanSweep run before any simulation, and SummarizeSweep after the caller has run every point's
 * seeds. The points and the batch must share one order: column p of the batch belongs to point p.
 * SweepText, SweepCsv and SweepJson only read the SweepResult, so each rendering shows the same
 * points and figures.
 */
#include "app/sweep.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "app/input_error.h"
#include "app/settings/settings_text.h"
#include "report/report_json.h"
#include "report/summary.h"
#include "settings/setting_lookup.h"

namespace thornbrake::app {
namespace {

// Enough to read a curve; more is a long wait and an unreadable table.
constexpr std::size_t kMostPoints = 1000;
// Sets both the slots in each MovedFigures entry and how many figures a sweep shows when none is
// asked for.
constexpr std::size_t kMostDefaultFigures = 4;

// Parses into 64 bits and then bounds the value to int32. A value that fits is kept, but "40x", ""
// or "3000000000" throws. The 64-bit result lets ParseSweep subtract and step without overflow,
// even between the int32 extremes.
std::int64_t WholeNumber(std::string_view text, const std::string& sweep) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw InputError("--setting " + sweep + ": '" + std::string(text) +
                         "' is not a whole number a setting can hold");
    }
    return value;
}

// What each setting moves first: a sweep that names no figure shows these
// (those that vary) before any other.
struct MovedFigures {
    std::string_view setting;
    std::array<std::string_view, kMostDefaultFigures> figures;  // "" for none
};

// Every name here must be a key of report::EmptySummary(), or FiguresMovedBy throws
// std::logic_error when that setting is swept. Entries with fewer than four names leave the
// remaining slots as empty views, which are skipped.
constexpr MovedFigures kMovedFigures[] = {
    {"CactusHealthDamageModifier", {"health_lost", "died", "final_health", "cactus_soft_hits"}},
    {"CactusStaminaDamageModifier", {"stamina_drained"}},
    {"CactusDeadEyeDamageModifier", {"dead_eye_drained"}},
    {"CactusChollaEffect", {"cholla_ticks", "health_lost", "stamina_drained", "held_seconds"}},
    {"CactusChollaEffectDuration", {"cholla_ticks", "health_lost", "stamina_drained", "held_seconds"}},
    {"CactusLethal", {"died", "health_lost", "final_health", "cactus_soft_hits"}},
    {"CactusHorseHealthDamageModifier", {"horse_health_lost", "horse_final_health", "horse_cactus_hits"}},
    {"CactusHorseStaminaDamageModifier", {"horse_stamina_drained"}},
    {"CactusHorseLethal", {"horse_health_lost", "horse_final_health", "horse_cholla_hits"}},
    {"TripChance", {"trips_per_minute", "trips", "trip_evaluations", "cool_down_seconds"}},
    {"TripCooldown", {"trips_per_minute", "cool_down_seconds", "trips", "trip_evaluations"}},
    {"ToggleCactusInMission", {"mission_cries", "cactus_hits", "health_lost", "horse_agitations"}},
    {"ToggleBushInMission", {"trips", "trip_evaluations", "trips_per_minute"}},
};

// "0, 3, 6, 9", or "0 to 100 by 5 (21 values)".
std::string DescribeValues(const SweepAxis& axis) {
    const std::vector<std::int32_t>& v = axis.values;
    // Up to six values are listed in full. A longer list is shown as its first value, last value
    // and step. The step can be taken from the first two values because ParseSweep builds an
    // evenly stepped list. The last value can fall short of TO: 0:10:3 gives 0, 3, 6, 9.
    if (v.size() <= 6) {
        std::string list;
        for (const std::int32_t value : v) list += (list.empty() ? "" : ", ") + std::to_string(value);
        return list;
    }
    return fmt::format("{} to {} by {} ({} values)", v.front(), v.back(), v[1] - v[0], v.size());
}

}  // namespace

// Splits at the first '=' and then at the first two ':' of the rest. Anything after the second
// colon is the step, so "0:10:2:1" fails as a number. Checks run in order: the key, the numbers,
// the step, the order of FROM and TO, then the count.
SweepAxis ParseSweep(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw InputError("--setting " + text + ": write KEY=FROM:TO:STEP");
    const std::string key = text.substr(0, equals);
    const SettingSpec* setting = FindSetting(key);
    if (setting == nullptr) throw InputError("--setting " + text + ": '" + key + "' is not one of the thirteen settings");
    const std::string range = text.substr(equals + 1);
    const std::size_t first = range.find(':');
    // Searching for the second colon only after a first one is found keeps a missing first colon
    // from being read as a found second one.
    const std::size_t second = first == std::string::npos ? first : range.find(':', first + 1);
    if (second == std::string::npos) throw InputError("--setting " + text + ": write KEY=FROM:TO:STEP");
    const std::int64_t from = WholeNumber(range.substr(0, first), text);
    const std::int64_t to = WholeNumber(range.substr(first + 1, second - first - 1), text);
    const std::int64_t step = WholeNumber(range.substr(second + 1), text);
    if (step <= 0) throw InputError("--setting " + text + ": the step must be 1 or more");
    if (to < from) throw InputError("--setting " + text + ": FROM must not be above TO");
    // Counts the values before making them. For 0:100:5 that is 100 / 5 + 1 = 21. For
    // -2147483648:2147483647:1 it is about 4.3 billion, which is refused here before any memory is
    // used.
    if ((to - from) / step + 1 > static_cast<std::int64_t>(kMostPoints)) {
        throw InputError(fmt::format("--setting {}: more than {} values", text, kMostPoints));
    }
    // Stores the table's own key, not the text typed. PlanSweep's same-setting check compares
    // these stored keys, and so do the point names.
    SweepAxis axis{setting->key, {}};
    // Stepping in int64 means the last step past TO cannot wrap. Each value pushed is at most TO,
    // so the narrowing cast always fits.
    for (std::int64_t v = from; v <= to; v += step) axis.values.push_back(static_cast<std::int32_t>(v));
    return axis;
}

// `values` is read at each axis's index and must hold at least as many entries as `axes`.
std::string PointName(const std::vector<SweepAxis>& axes, const std::vector<std::int32_t>& values) {
    std::string name;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        name += (a == 0 ? "" : ", ") + axes[a].key + "=" + std::to_string(values[a]);
    }
    return name;
}

// Returns at the first table entry whose setting matches the key. A key that FindSetting does not
// know matches no entry and falls through to the throw.
std::vector<std::size_t> FiguresMovedBy(std::string_view settingKey) {
    const SettingSpec* setting = FindSetting(settingKey);
    // The empty summary serves only to turn figure names into indices.
    const report::Summary names = report::EmptySummary();
    for (const MovedFigures& moved : kMovedFigures) {
        if (setting == nullptr || moved.setting != setting->key) continue;
        std::vector<std::size_t> indices;
        for (const std::string_view figure : moved.figures) {
            if (figure.empty()) continue;
            const std::optional<std::size_t> index = report::FigureIndex(names, figure);
            if (!index) throw std::logic_error("no figure '" + std::string(figure) + "' for " + std::string(moved.setting));
            indices.push_back(*index);
        }
        return indices;
    }
    throw std::logic_error("no figures listed for the setting '" + std::string(settingKey) + "'");
}

std::vector<SweepPoint> PlanSweep(const scenario::Scenario& scenario, const std::string& scenarioFile,
                                  const std::vector<SweepAxis>& axes, const report::SettingsAsRead& settings) {
    // Both axes hold the table's key from ParseSweep, so one setting given twice is caught here.
    if (axes.size() == 2 && axes[0].key == axes[1].key) throw InputError("the two --setting name one setting");
    for (const SweepAxis& axis : axes) {
        // Each swept key is checked against the scenario's overrides before any points are built.
        if (ScenarioFixes(scenario, axis.key)) {
            throw InputError(scenarioFile + ": the scenario sets " + axis.key +
                             " in [overrides], which would hide the sweep; sweep another setting");
        }
    }
    // With two axes, each value of the first is paired with every value of the second. So 0:1:1
    // with 5:6:1 gives (0,5), (0,6), (1,5), (1,6): the first axis is outermost.
    std::vector<std::vector<std::int32_t>> combinations;
    for (const std::int32_t v : axes[0].values) {
        if (axes.size() == 1) {
            combinations.push_back({v});
            continue;
        }
        for (const std::int32_t w : axes[1].values) combinations.push_back({v, w});
    }
    // The total is checked only after the pairs are built. Each axis alone passed ParseSweep, but
    // two axes of 40 values each make 1600 points and are refused here.
    if (combinations.size() > kMostPoints) throw InputError(fmt::format("more than {} combinations", kMostPoints));
    std::vector<SweepPoint> points;
    for (std::vector<std::int32_t>& values : combinations) {
        report::SettingsAsRead at = SettingsAt(settings, axes, values);
        // The values are moved out of `combinations`, which is not read again.
        points.push_back({std::move(values), std::move(at)});
    }
    return points;
}

bool ScenarioFixes(const scenario::Scenario& scenario, std::string_view key) {
    // Compares lookup results rather than the texts, so any spelling that FindSetting resolves to
    // the same setting counts as the same setting.
    return std::any_of(scenario.overrides.begin(), scenario.overrides.end(),
                       [&](const SettingOverride& o) { return FindSetting(o.key) == FindSetting(key); });
}

// Sets one override per axis, pairing axes[a] with values[a]. The source then gains the point's
// name, for example "..., TripChance=40".
report::SettingsAsRead SettingsAt(const report::SettingsAsRead& settings, const std::vector<SweepAxis>& axes,
                                  const std::vector<std::int32_t>& values) {
    std::vector<SettingOverride> set;
    for (std::size_t a = 0; a < axes.size(); ++a) set.push_back({axes[a].key, values[a]});
    report::SettingsAsRead at = WithOverrides(settings, set);
    at.source += ", " + PointName(axes, values);
    return at;
}

// For every summary figure and every point, builds the Spread of that figure over the batch's runs
// at that point. It records whether the figure varies anywhere, then keeps either the chosen
// figures or up to four that vary.
SweepResult SummarizeSweep(const scenario::Scenario& scenario, const std::string& scenarioFile,
                           const report::SettingsAsRead& settings, const std::vector<SweepAxis>& axes,
                           const std::vector<SweepPoint>& points, const SeedBatch& batch,
                           const std::vector<std::size_t>& chosen) {
    SweepResult result{scenarioFile, scenario.name, scenario.duration, settings, axes, {}, batch.runs,
                       batch.firstSeed, batch.LastSeed(), {}};
    for (const SweepPoint& p : points) result.points.push_back(p.values);
    // The number of figures in a summary. Every figure gets spreads, even those not shown, because
    // the default choice needs to know which ones vary.
    const std::size_t count = report::EmptySummary().size();
    std::vector<SweepFigure> all;
    std::vector<bool> varies(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        SweepFigure f{i, {}};
        for (std::size_t p = 0; p < points.size(); ++p) {
            f.spreads.push_back(SpreadOf(batch.Column(p, i)));
            // A figure varies when its runs differ within a point, or when a point's mean differs
            // from the first point's mean. A figure such as died that stays at 0 in every run at
            // every point never varies, so it is never picked by default.
            varies[i] = varies[i] || f.spreads.back().max > f.spreads.back().min ||
                        f.spreads.back().mean != f.spreads[0].mean;
        }
        all.push_back(std::move(f));
    }
    std::vector<std::size_t> shown;
    for (const std::size_t i : chosen) {
        // In the order asked for, each once.
        if (std::find(shown.begin(), shown.end(), i) == shown.end()) shown.push_back(i);
    }
    // When nothing varies and nothing is chosen, `shown` stays empty and the result has no
    // figures. SweepText then prints its "No figure varies" line.
    if (chosen.empty()) {
        // The swept settings' own figures first, the first axis's leading.
        std::vector<std::size_t> order;
        for (const SweepAxis& axis : axes) {
            for (const std::size_t i : FiguresMovedBy(axis.key)) order.push_back(i);
        }
        // After the moved figures, every index is appended in summary order. A figure already
        // taken is skipped by the find below, so the list can hold repeats.
        for (std::size_t i = 0; i < count; ++i) order.push_back(i);
        for (const std::size_t i : order) {
            if (shown.size() < kMostDefaultFigures && varies[i] &&
                std::find(shown.begin(), shown.end(), i) == shown.end()) {
                shown.push_back(i);
            }
        }
    }
    for (const std::size_t i : shown) result.figures.push_back(all[i]);
    return result;
}

// Writes a header with the seed range and point count, one line per axis, then for each figure a
// table: one row per point with the axis values and then mean, p5, median and p95.
std::string SweepText(const SweepResult& sweep) {
    const report::Summary names = report::EmptySummary();
    const std::size_t count = sweep.points.size();
    std::string text = fmt::format("{} ({}): {} seed{} ({} to {}) at each of {} {}\n", sweep.scenarioName,
                                   sweep.scenarioFile, sweep.runs, sweep.runs == 1 ? "" : "s", sweep.firstSeed,
                                   sweep.lastSeed, count,
                                   sweep.axes.size() == 1 ? (count == 1 ? "value" : "values")
                                                          : (count == 1 ? "combination" : "combinations"));
    for (const SweepAxis& axis : sweep.axes) text += fmt::format("{}: {}\n", axis.key, DescribeValues(axis));
    text += fmt::format("settings: {}\n", sweep.settings.source);
    if (sweep.figures.empty()) text += "\nNo figure varies over this sweep.\n";
    // A column per setting, as wide as its name.
    std::vector<std::size_t> widths;
    std::string axisTitle;
    for (const SweepAxis& axis : sweep.axes) {
        // Each axis column is at least 12 wide, or the key length plus 2. "TripChance" gets 12,
        // while "CactusHealthDamageModifier" gets 28.
        widths.push_back(std::max<std::size_t>(12, axis.key.size() + 2));
        axisTitle += fmt::format("{:>{}}", axis.key, widths.back());
    }
    for (const SweepFigure& f : sweep.figures) {
        const report::Figure& name = names[f.index];
        // Prints one decimal more than the figure's own, since means and percentiles fall between
        // the figure's whole steps.
        const int d = name.decimals + 1;
        text += fmt::format("\n{}\n{}{:>10}{:>10}{:>10}{:>10}\n", name.label, axisTitle, "mean", "p5", "median", "p95");
        for (std::size_t p = 0; p < count; ++p) {
            for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
                text += fmt::format("{:>{}}", sweep.points[p][a], widths[a]);
            }
            const Spread& sp = f.spreads[p];
            text += fmt::format("{:>10.{}f}{:>10.{}f}{:>10.{}f}{:>10.{}f}\n", sp.mean, d, sp.p5, d, sp.median, d,
                                sp.p95, d);
        }
    }
    return text;
}

// Writes one row per point and per figure, with the point's axis values first. Spreads are
// formatted with fmt's default shortest form, not the rounded decimals of the text table.
std::string SweepCsv(const SweepResult& sweep) {
    const report::Summary names = report::EmptySummary();
    std::string csv;
    for (const SweepAxis& axis : sweep.axes) csv += axis.key + ",";
    csv += "figure,mean,p5,median,p95\n";
    for (std::size_t p = 0; p < sweep.points.size(); ++p) {
        for (const SweepFigure& f : sweep.figures) {
            const Spread& sp = f.spreads[p];
            for (const std::int32_t v : sweep.points[p]) csv += std::to_string(v) + ",";
            // Figures are named by their key, as JSON names them, not by their label.
            csv += fmt::format("{},{},{},{},{}\n", names[f.index].key, sp.mean, sp.p5, sp.median, sp.p95);
        }
    }
    return csv;
}

// Each point becomes an object with "values", keyed by axis key, and "figures", keyed by figure
// key, each holding the four statistics. The axes list each value swept.
nlohmann::json SweepJson(const SweepResult& sweep) {
    const report::Summary names = report::EmptySummary();
    nlohmann::json points = nlohmann::json::array();
    for (std::size_t p = 0; p < sweep.points.size(); ++p) {
        nlohmann::json values = nlohmann::json::object();
        for (std::size_t a = 0; a < sweep.axes.size(); ++a) values[sweep.axes[a].key] = sweep.points[p][a];
        nlohmann::json table = nlohmann::json::object();
        for (const SweepFigure& f : sweep.figures) {
            const Spread& sp = f.spreads[p];
            // The view key is copied into a std::string to index the JSON object.
            table[std::string(names[f.index].key)] = {{"mean", sp.mean}, {"p5", sp.p5}, {"median", sp.median},
                                                      {"p95", sp.p95}};
        }
        points.push_back({{"values", values}, {"figures", table}});
    }
    nlohmann::json axes = nlohmann::json::array();
    for (const SweepAxis& axis : sweep.axes) axes.push_back({{"key", axis.key}, {"values", axis.values}});
    nlohmann::json j;
    j["scenario"] = {{"file", sweep.scenarioFile}, {"name", sweep.scenarioName}, {"seconds", sweep.seconds}};
    j["settings"] = report::SettingsToJson(sweep.settings);
    j["runs"] = sweep.runs;
    j["seeds"] = {{"first", sweep.firstSeed}, {"last", sweep.lastSeed}};
    j["axes"] = axes;
    j["points"] = points;
    return j;
}

}  // namespace thornbrake::app
