// The page's way into the simulator: a handful of C functions, called from the
// page's worker with ccall. A run switches between the host's stack and the
// script's fiber by unwinding and rewinding the wasm stack (Asyncify), which
// loses the value the first call returns; so each function leaves its answer
// behind and tb_answer() hands it over. Inputs are files the worker has written into the
// module's in-memory file system, so the scenario, the settings and their
// names reach the very code the command line runs, byte for byte. Every
// function answers with a JSON text {"ok": true, ...} or {"ok": false,
// "error": {...}}; nothing is thrown across into JavaScript.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_error.h"
#include "app/run_scenario.h"
#include "app/run_story.h"
#include "app/scenario_file.h"
#include "app/seed_batch.h"
#include "app/settings/default_settings_file.h"
#include "app/settings/effects_text.h"
#include "app/settings/setting_effects.h"
#include "app/settings/setting_notes.h"
#include "app/settings/settings_check_text.h"
#include "app/settings/settings_choice.h"
#include "app/statistics.h"
#include "app/text_file.h"
#include "api_answer.h"
#include "bundled_files.h"
#include "hazards/bands.h"
#include "report/json_text.h"
#include "sim/scenario/input_limits.h"
#include "report/report_json.h"
#include "report/summary.h"
#include "settings/setting_lookup.h"
#include "sim/host_error.h"
#include "sim/scenario/scenario_error.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::web {
namespace {

using nlohmann::json;

std::string_view KindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::AmountModifier: return "modifier";
        case SettingKind::Switch: return "switch";
        case SettingKind::TickCount: return "duration";
        case SettingKind::TripChance: return "percent";
        case SettingKind::Cooldown: return "seconds";
    }
    return "number";
}

struct Inputs {
    scenario::Scenario scenario;
    std::uint64_t seed;
};

Inputs ReadInputs(const char* scenarioPath, const char* seedText) {
    scenario::Scenario s = ReadScenario(scenarioPath);
    return {std::move(s), *seedText != '\0' ? ParseSeed(seedText) : s.seed};
}

// What the page shows of a scenario before running it: its names, its seed,
// the settings its [overrides] fix and the settings file it names ("" for
// none).
json ScenarioJson(const scenario::Scenario& s, std::string_view file) {
    json overrides = json::array();
    for (const SettingOverride& o : s.overrides) overrides.push_back({{"key", o.key}, {"value", o.value}});
    return {{"file", file}, {"name", s.name}, {"description", s.description}, {"seed", s.seed},
            {"seed_text", SeedText(s.seed)}, {"overrides", overrides},
            {"settings_file", s.settingsFile.filename().string()}};
}

// {"Key": number, ...} as the thirteen values in table order; keys left out
// keep their defaults.
std::vector<std::int32_t> SettingValues(const json& values) {
    if (!values.is_object()) throw std::invalid_argument("settings values must be an object");
    for (const auto& [key, value] : values.items()) {
        if (FindSetting(key) == nullptr || FindSetting(key)->key != key) {
            throw std::invalid_argument("unknown setting " + key);
        }
        if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            throw std::invalid_argument(key + " must be a whole number between -2147483648 and 2147483647");
        }
    }
    std::vector<std::int32_t> ordered;
    for (const SettingSpec& k : kSettingTable) {
        const auto found = values.find(std::string(k.key));
        ordered.push_back(found == values.end() ? k.fallback : found->get<std::int32_t>());
    }
    return ordered;
}

// One run as `run` makes it: the settings file named like --settings.
// One run with its timeline and curves, as the page shows it.
report::RunReport Run(const Inputs& in, const char* settingsPath) {
    return app::RunScenario(in.scenario, app::ChooseSettings(in.scenario, settingsPath),
                            {.seed = in.seed, .timeline = true, .curves = true});
}

// The figures as the values stats computes its statistics from: doubles,
// where the report writes the plugin's single-precision amounts in their
// shortest single-precision form.
json FigureValues(const report::RunReport& r) {
    json values = json::object();
    for (const report::Figure& f : r.summary) values[std::string(f.key)] = f.value;
    return values;
}

}  // namespace
}  // namespace thornbrake::web

using namespace thornbrake;
using nlohmann::json;

extern "C" {

// The answer of the last call.
EMSCRIPTEN_KEEPALIVE const char* tb_answer() { return web::gAnswer.c_str(); }

// The bundled scenarios with their names, the shipped settings file, the
// summary's figures and the health limits the charts mark.
EMSCRIPTEN_KEEPALIVE const char* tb_bundled() {
    return web::Guarded([] {
        // The scenarios name the shipped settings file beside them, and the
        // reader checks that it is there.
        const web::BundledFile shipped = web::ShippedSettings();
        std::ofstream(std::string(shipped.name), std::ios::binary).write(shipped.text.data(),
                                                                        static_cast<std::streamsize>(shipped.text.size()));
        json scenarios = json::array();
        for (const web::BundledFile& f : web::BundledScenarios()) {
            json scenario = web::ScenarioJson(scenario::ParseScenario(f.text, std::string(f.name)), f.name);
            scenario["text"] = f.text;
            scenarios.push_back(std::move(scenario));
        }
        const web::BundledFile settings = web::ShippedSettings();
        const auto limitJson = [](const scenario::InputLimit& limit) {
            return json{{"most", limit.most}, {"text", scenario::LimitText(limit)}};
        };
        return web::Answer({{"scenarios", scenarios},
                            {"settings", {{"file", settings.name}, {"text", settings.text}}},
                            {"figures", report::FiguresToJson(report::EmptySummary())},
                            {"limits", {{"character_health", kWeakCharacterHealth},
                                        {"horse_health", kWeakHorseHealth}}},
                            // What the page refuses before reading a file in.
                            {"input_limits", {{"settings", limitJson(scenario::kSettingsFileLimit)},
                                              {"scenario", limitJson(scenario::kScenarioFileLimit)}}}});
    });
}

// The thirteen settings grouped by section: key, default, kind and meaning.
EMSCRIPTEN_KEEPALIVE const char* tb_settings_table() {
    return web::Guarded([] {
        json sections = json::array();
        for (std::string_view section : SettingSections()) {
            json keys = json::array();
            for (const SettingSpec& k : kSettingTable) {
                if (k.section != section) continue;
                keys.push_back({{"key", k.key}, {"default", k.fallback},
                                {"kind", web::KindName(k.kind)}, {"meaning", app::FillNote(k.meaning)}});
            }
            sections.push_back({{"name", section}, {"keys", keys}});
        }
        return web::Answer({{"sections", sections}});
    });
}

// check-settings on a file: the values, where each came from, the warnings,
// and the report as the command prints it under the name `shownName`.
EMSCRIPTEN_KEEPALIVE const char* tb_check_settings(const char* path, const char* shownName) {
    return web::Guarded([&] {
        const report::SettingsAsRead check =
            app::SettingsOfFile(shownName, app::ReadSettingsFile(path));
        json readings = json::array();
        for (const SettingReading& r : check.readings) {
            readings.push_back({{"section", r.setting->section}, {"key", r.setting->key},
                                {"value", r.value}, {"line", r.line}});
        }
        json warnings = json::array();
        for (const report::SettingsWarning& w : check.warnings) {
            warnings.push_back({{"line", w.line}, {"message", w.message}});
        }
        return web::Answer({{"readings", readings}, {"warnings", warnings},
                            {"text", app::FormatSettingsCheck(check, shownName)}});
    });
}

// The commented settings file holding `values` ({"Key": number, ...}; keys
// left out keep their defaults), as check-settings --write-commented writes
// it. With `forRun`, the file a run reads: the shipped file itself while
// every value is its default, so that such a run is the one `run SCENARIO`
// makes beside the shipped file, down to the line each value came from.
EMSCRIPTEN_KEEPALIVE const char* tb_settings_file(const char* valuesJson, int forRun) {
    return web::Guarded([&] {
        const std::vector<std::int32_t> values = web::SettingValues(json::parse(valuesJson));
        bool defaults = true;
        for (std::size_t i = 0; i < values.size(); ++i) defaults = defaults && values[i] == kSettingTable[i].fallback;
        return web::Answer({{"text", forRun != 0 && defaults ? app::DefaultSettingsFile()
                                                             : app::CommentedSettingsFile(values)}});
    });
}

// What the settings `values` ({"Key": number, ...}; keys left out keep their
// defaults) do, next to what the defaults do, as check-settings --json
// writes its "effects".
EMSCRIPTEN_KEEPALIVE const char* tb_effects(const char* valuesJson) {
    return web::Guarded([&] {
        const std::vector<std::int32_t> values = web::SettingValues(json::parse(valuesJson));
        const std::span<const std::int32_t, kSettingTable.size()> raw(values.data(), kSettingTable.size());
        return web::Answer({{"effects", app::EffectsJson(app::EffectsOf(TypedSettings(raw)), app::DefaultEffects())}});
    });
}

// A scenario read but not run: what ScenarioJson says of it, under the name
// `shownName`.
EMSCRIPTEN_KEEPALIVE const char* tb_scenario(const char* scenarioPath, const char* shownName) {
    return web::Guarded([&] { return web::Answer(web::ScenarioJson(web::ReadScenario(scenarioPath), shownName)); });
}

// One run: {"seed_text", "report": the report as `run --json` writes it,
// "story": what the run did to the player, in sentences}.
EMSCRIPTEN_KEEPALIVE const char* tb_run(const char* scenarioPath, const char* settingsPath, const char* seedText) {
    return web::Guarded([&] {
        const web::Inputs in = web::ReadInputs(scenarioPath, seedText);
        const report::RunReport r = web::Run(in, settingsPath);
        return web::Answer({{"seed_text", web::SeedText(in.seed)}, {"report", report::ReportToJson(r)},
                            {"story", app::StoryJson(app::StoryOf(r))}});
    });
}

// `count` runs from seed `firstSeed` on, each answered with its figures'
// values, the scenario and the settings read once for all:
// {"rows": [values, ...]}. A worker of the page's pool runs a few at a time.
EMSCRIPTEN_KEEPALIVE const char* tb_seed_runs(const char* scenarioPath, const char* settingsPath,
                                              const char* firstSeed, int count) {
    return web::Guarded([&] {
        const web::Inputs in = web::ReadInputs(scenarioPath, firstSeed);
        app::CheckSeedRange(in.seed, count);
        const report::SettingsAsRead settings = app::ChooseSettings(in.scenario, settingsPath);
        json rows = json::array();
        for (int i = 0; i < count; ++i) {
            const report::RunReport r = app::RunScenario(
                in.scenario, settings, {.seed = in.seed + static_cast<std::uint64_t>(i), .timeline = false});
            rows.push_back(web::FigureValues(r));
        }
        return web::Answer({{"rows", std::move(rows)}});
    });
}

// A and B from the same seed, as `run --vs --json` writes them, with the
// story of each ("stories": {"a", "b"}).
EMSCRIPTEN_KEEPALIVE const char* tb_compare(const char* scenarioPath, const char* settingsA,
                                            const char* settingsB, const char* seedText) {
    return web::Guarded([&] {
        const web::Inputs in = web::ReadInputs(scenarioPath, seedText);
        const report::RunReport a = web::Run(in, settingsA);
        const report::RunReport b = web::Run(in, settingsB);
        json comparison = report::ComparisonToJson(a, b);
        comparison["seed_text"] = web::SeedText(in.seed);
        comparison["stories"] = {{"a", app::StoryJson(app::StoryOf(a))}, {"b", app::StoryJson(app::StoryOf(b))}};
        return web::Answer(std::move(comparison));
    });
}

// The statistics `stats` prints for one figure over many runs:
// {"spread": as stats --json writes it, "min_seed_text", "max_seed_text"}.
EMSCRIPTEN_KEEPALIVE const char* tb_spread(const char* valuesJson, const char* firstSeed) {
    return web::Guarded([&] {
        const std::vector<double> values = json::parse(valuesJson).get<std::vector<double>>();
        const std::uint64_t first = web::ParseSeed(firstSeed);
        const app::Spread spread = app::SpreadOf(values);
        return web::Answer({{"spread", app::SpreadJson(spread, first)},
                            {"min_seed_text", web::SeedText(first + spread.minAt)},
                            {"max_seed_text", web::SeedText(first + spread.maxAt)}});
    });
}

}  // extern "C"
