// The page's way into the simulator: a handful of C functions, called from the
// page's worker with ccall. Inputs are files the worker has written into the
// module's in-memory file system, so the scenario, the settings and their
// names reach the very code the command line runs, byte for byte. Every
// function answers with a JSON text {"ok": true, ...} or {"ok": false,
// "error": {...}}; nothing is thrown across into JavaScript.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bundled_files.h"
#include "check_settings_command.h"
#include "cli_errors.h"
#include "run_report_json.h"
#include "scenario_inputs.h"
#include "scenario_run.h"
#include "settings_check.h"
#include "settings_file_text.h"
#include "sim/host_error.h"
#include "sim/scenario/plant_names.h"
#include "sim/scenario/scatter.h"
#include "sim/scenario/scenario_error.h"
#include "sim/scenario/scenario_parser.h"
#include "sim/scenario/setting_keys.h"
#include "statistics.h"
#include "text_file.h"

namespace thornbrake::web {
namespace {

using nlohmann::json;

// The last answer; valid until the next call.
std::string gAnswer;

const char* Answer(json body) {
    body["ok"] = true;
    gAnswer = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return gAnswer.c_str();
}

const char* Failure(json error) {
    gAnswer = json{{"ok", false}, {"error", std::move(error)}}.dump(-1, ' ', false,
                                                                      json::error_handler_t::replace);
    return gAnswer.c_str();
}

// Runs `body`, turning every exception into the error answer the page shows.
template <class Body>
const char* Guarded(Body&& body) {
    try {
        return body();
    } catch (const scenario::ScenarioError& e) {
        return Failure({{"kind", "scenario"}, {"line", e.line()}, {"column", e.column()},
                        {"message", e.message()}, {"text", e.what()}});
    } catch (const sim::HostError& e) {
        return Failure({{"kind", "host"},
                        {"text", std::string("the simulated host stopped the plugin: ") + e.what()}});
    } catch (const std::bad_alloc&) {
        return Failure({{"kind", "memory"}, {"text", "out of memory: the input is too large for the page"}});
    } catch (const std::exception& e) {
        return Failure({{"kind", "input"}, {"text", e.what()}});
    }
}

std::string_view KindName(scenario::SettingUse use) {
    switch (use) {
        case scenario::SettingUse::Modifier: return "modifier";
        case scenario::SettingUse::Switch: return "switch";
        case scenario::SettingUse::Duration: return "duration";
        case scenario::SettingUse::TripChance: return "percent";
        case scenario::SettingUse::TripCooldown: return "seconds";
    }
    return "number";
}

std::string_view PlantKindName(scenario::PlantKind kind) {
    switch (kind) {
        case scenario::PlantKind::Cactus: return "cactus";
        case scenario::PlantKind::Cholla: return "cholla";
        case scenario::PlantKind::Bush: return "bush";
        case scenario::PlantKind::Unknown: break;
    }
    return "other";
}

// Where things are, for the page's map: the route's corners and every plant.
json SceneOf(const scenario::Scenario& s, std::uint64_t seed) {
    json route = json::array();
    route.push_back({s.character.start.x, s.character.start.y});
    for (const scenario::RouteStep& step : s.route) {
        if (step.kind == scenario::RouteStep::Kind::Move) route.push_back({step.to.x, step.to.y});
    }
    json plants = json::array();
    for (const scenario::PlacedPlant& p : scenario::AllPlants(s, seed)) {
        const scenario::PlantInfo info = scenario::InfoOfModel(p.model);
        plants.push_back({{"model", scenario::NameOfModel(p.model)},
                          {"kind", PlantKindName(info.kind)},
                          {"at", {p.at.x, p.at.y}}});
    }
    return {{"route", route},
            {"horse", {s.horse.start.x, s.horse.start.y}},
            {"plants", plants}};
}

json SamplesOf(const cli::RunResult& r) {
    json t = json::array(), health = json::array(), stamina = json::array(), deadEye = json::array(),
         horseHealth = json::array(), horseStamina = json::array(), mounted = json::array();
    for (const cli::Sample& s : r.samples) {
        t.push_back(s.seconds);
        health.push_back(s.health);
        stamina.push_back(s.stamina);
        deadEye.push_back(s.deadEye);
        horseHealth.push_back(s.horseHealth);
        horseStamina.push_back(s.horseStamina);
        mounted.push_back(s.mounted ? 1 : 0);
    }
    return {{"t", t}, {"health", health}, {"stamina", stamina}, {"dead_eye", deadEye},
            {"horse_health", horseHealth}, {"horse_stamina", horseStamina}, {"mounted", mounted},
            {"max", {{"health", r.maxHealth}, {"stamina", r.maxStamina}, {"dead_eye", r.maxDeadEye},
                     {"horse_health", r.horseMaxHealth}, {"horse_stamina", r.horseMaxStamina}}}};
}

json FiguresOf(const cli::Summary& summary) {
    json figures = json::array();
    for (const cli::Figure& f : summary) {
        figures.push_back({{"key", f.key}, {"label", f.label}, {"decimals", f.decimals},
                           {"who", f.who == cli::Who::Horse ? "horse" : "character"}});
    }
    return figures;
}

}  // namespace
}  // namespace thornbrake::web

using namespace thornbrake;
using nlohmann::json;

extern "C" {

// The bundled scenarios with their names, and the shipped settings file.
EMSCRIPTEN_KEEPALIVE const char* tb_bundled() {
    return web::Guarded([] {
        json scenarios = json::array();
        for (const web::BundledFile& f : web::BundledScenarios()) {
            const scenario::Scenario s = scenario::ParseScenario(f.text, std::string(f.name));
            scenarios.push_back({{"file", f.name}, {"name", s.name}, {"description", s.description},
                                 {"text", f.text}});
        }
        const web::BundledFile settings = web::ShippedSettings();
        return web::Answer({{"scenarios", scenarios},
                            {"settings", {{"file", settings.name}, {"text", settings.text}}},
                            {"figures", web::FiguresOf(cli::EmptySummary())}});
    });
}

// The thirteen settings grouped by section: key, default, kind and meaning.
EMSCRIPTEN_KEEPALIVE const char* tb_settings_table() {
    return web::Guarded([] {
        json sections = json::array();
        for (std::string_view section : scenario::SettingSections()) {
            json keys = json::array();
            for (const scenario::SettingKey& k : scenario::SettingKeys()) {
                if (k.section != section) continue;
                keys.push_back({{"key", k.key}, {"default", k.fallback},
                                {"kind", web::KindName(k.use)}, {"meaning", k.meaning}});
            }
            sections.push_back({{"name", section}, {"keys", keys}});
        }
        return web::Answer({{"sections", sections}});
    });
}

// check-settings on a file: the values, where each came from, the warnings,
// and the report as the command prints it.
EMSCRIPTEN_KEEPALIVE const char* tb_check_settings(const char* path, const char* shownName) {
    return web::Guarded([&] {
        const std::string text = cli::ReadTextFile(path, "a settings file");
        const cli::SettingsCheck check = cli::CheckSettings(text);
        json readings = json::array();
        for (const cli::SettingReading& r : check.readings) {
            readings.push_back({{"section", r.key->section}, {"key", r.key->key},
                                {"value", r.value}, {"line", r.line}});
        }
        json warnings = json::array();
        for (const cli::SettingsWarning& w : check.warnings) {
            warnings.push_back({{"line", w.line}, {"message", w.message}});
        }
        return web::Answer({{"readings", readings}, {"warnings", warnings},
                            {"text", cli::FormatSettingsCheck(check, shownName)}});
    });
}

// A commented settings file holding `values` ({"Key": number, ...}; keys
// left out keep their defaults).
EMSCRIPTEN_KEEPALIVE const char* tb_settings_file(const char* valuesJson) {
    return web::Guarded([&] {
        const json values = json::parse(valuesJson);
        return web::Answer({{"text", web::SettingsFileText(values)}});
    });
}

// One run: the report as `run --json` writes it, with the sampled curves and
// the scene for the charts and the map. With detail 0 only the summary, for
// runs over many seeds.
EMSCRIPTEN_KEEPALIVE const char* tb_run(const char* scenarioPath, const char* settingsPath,
                                        const char* seedText, int detail) {
    return web::Guarded([&] {
        const scenario::Scenario s = cli::ReadScenario(scenarioPath);
        const std::uint64_t seed = *seedText != '\0' ? std::stoull(seedText) : s.seed;
        const cli::SettingsChoice settings = cli::ChooseSettings(s, settingsPath);
        const bool full = detail != 0;
        const cli::RunResult r = cli::RunScenario({&s, seed, settings.text, {}, full, full});
        if (!full) {
            json values = json::array();
            for (const cli::Figure& f : r.summary) values.push_back(f.value);
            return web::Answer({{"seed", seed}, {"values", values}});
        }
        return web::Answer({{"report", cli::RunToJson({&s, seed, settings.source, &r})},
                            {"figures", web::FiguresOf(r.summary)},
                            {"samples", web::SamplesOf(r)},
                            {"scene", web::SceneOf(s, seed)},
                            {"missions", [&] {
                                 json m = json::array();
                                 for (const auto& mission : s.missions) m.push_back({mission.when.from, mission.when.to});
                                 return m;
                             }()}});
    });
}

// The statistics `stats` prints for one figure over many runs.
EMSCRIPTEN_KEEPALIVE const char* tb_spread(const char* valuesJson) {
    return web::Guarded([&] {
        const std::vector<double> values = json::parse(valuesJson).get<std::vector<double>>();
        const cli::Spread sp = cli::SpreadOf(values);
        return web::Answer({{"mean", sp.mean}, {"p5", sp.p5}, {"median", sp.median},
                            {"p95", sp.p95}, {"min", sp.min}, {"max", sp.max}});
    });
}

}  // extern "C"
