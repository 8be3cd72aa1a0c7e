#include "build_report.h"

#include <algorithm>
#include <optional>

#include "event_collector.h"
#include "hazards/damage_rolls.h"
#include "sim/scenario/scenario_director.h"
#include "sim/script_host.h"
#include "timeline_merge.h"

namespace thornbrake::report {
namespace {

// Hands every record to the collector and then to the caller's sink.
class TeeSink final : public sim::TraceSink {
public:
    TeeSink(sim::TraceSink& first, sim::TraceSink& second) : first_(first), second_(second) {}
    void Write(const sim::CallRecord& record) override {
        first_.Write(record);
        second_.Write(record);
    }

private:
    sim::TraceSink& first_;
    sim::TraceSink& second_;
};

// About this many points make a smooth chart of any length.
constexpr std::int64_t kSamplesPerRun = 4000;

// The ten rolls in draw order, with the setting that scales each.
struct RollName {
    std::string_view name;
    std::string_view modifier;
};
constexpr RollName kRollNames[] = {
    {"HealthRollA", "CactusHealthDamageModifier"},
    {"HealthRollB", "CactusHealthDamageModifier"},
    {"StaminaRollA", "CactusStaminaDamageModifier"},
    {"StaminaRollB", "CactusStaminaDamageModifier"},
    {"DeadEyeRollA", "CactusDeadEyeDamageModifier"},
    {"DeadEyeRollB", "CactusDeadEyeDamageModifier"},
    {"HorseHealthRollA", "CactusHorseHealthDamageModifier"},
    {"HorseHealthRollB", "CactusHorseHealthDamageModifier"},
    {"HorseStaminaRollA", "CactusHorseStaminaDamageModifier"},
    {"HorseStaminaRollB", "CactusHorseStaminaDamageModifier"},
};

std::vector<DamageRoll> LabelRolls(const std::vector<std::int32_t>& raw, const ReportSettings& settings) {
    std::vector<DamageRoll> rolls;
    if (raw.size() < std::size(kRollNames)) return rolls;
    for (std::size_t i = 0; i < std::size(kRollNames); ++i) {
        const std::int32_t modifier = SettingValue(settings, kRollNames[i].modifier);
        rolls.push_back({kRollNames[i].name, kRollNames[i].modifier, raw[i], ScaleRoll(raw[i], modifier)});
    }
    return rolls;
}

RoutePoint PointOf(const scenario::Point& p, scenario::RouteStep::Kind kind) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), kind};
}

std::vector<RoutePoint> RouteOf(const scenario::Scenario& s) {
    std::vector<RoutePoint> route;
    route.push_back(PointOf(s.character.start, scenario::RouteStep::Kind::Pause));
    scenario::Point at = s.character.start;
    for (const scenario::RouteStep& step : s.route) {
        if (step.kind == scenario::RouteStep::Kind::Move) at = step.to;
        route.push_back(PointOf(at, step.kind));
    }
    return route;
}

std::vector<MapPlant> PlantsOf(const sim::WorldState& world) {
    std::vector<MapPlant> plants;
    plants.reserve(world.plants.size());
    for (const sim::Plant& plant : world.plants) {
        plants.push_back({plant.model, scenario::InfoOfModel(plant.model).kind, plant.position.x, plant.position.y,
                          plant.vetoed});
    }
    return plants;
}

}  // namespace

ReportSettings ReadReportSettings(const std::optional<std::string>& settingsText, std::string source) {
    // No file reads like an empty one: every default.
    return {std::move(source), settings_tools::CheckSettings(settingsText.value_or(std::string()))};
}

std::int32_t SettingValue(const ReportSettings& settings, std::string_view key) {
    for (const settings_tools::SettingReading& reading : settings.read.readings) {
        if (reading.key->key == key) return reading.value;
    }
    return 0;
}

RunReport BuildReport(const ReportRequest& request) {
    const scenario::Scenario& scenario = *request.scenario;
    RunReport report;
    report.settings = ReadReportSettings(request.settingsText, request.settingsSource);

    sim::HostOptions options;
    options.seed = request.seed;
    options.frameUs = scenario.frameTimeUs;
    options.recordTrace = false;  // the collector and the sink take the calls as they come
    sim::ScriptHost host(options);
    host.Load(request.settingsText);

    sim::WorldState& world = host.State();
    scenario::ScenarioDirector director(scenario, request.seed);
    director.SetUp(world);
    report.characterMax = scenario.character.max;
    report.horseMax = scenario.horse.max;
    report.route = RouteOf(scenario);
    report.horseStart = PointOf(scenario.horse.start, scenario::RouteStep::Kind::Pause);
    report.plants = PlantsOf(world);

    EventCollector collector(world, report.settings);
    std::optional<TeeSink> tee;
    if (request.trace != nullptr) tee.emplace(collector, *request.trace);
    host.GetTrace().SetSink(tee ? static_cast<sim::TraceSink*>(&*tee) : &collector);

    const auto durationUs = static_cast<std::int64_t>(scenario.duration * 1.0e6 + 0.5);
    const std::int64_t samplePeriodUs = std::max(scenario.frameTimeUs, durationUs / kSamplesPerRun);
    std::int64_t nextSampleUs = 0;
    if (request.curves) report.curves.reserve(static_cast<std::size_t>(kSamplesPerRun + 16));
    host.SetFrameHook([&](sim::WorldState& state, std::int64_t nowUs) {
        director.Advance(state, nowUs);
        collector.Resync();
        if (request.curves && nowUs >= nextSampleUs) {
            nextSampleUs += samplePeriodUs;
            report.curves.push_back({nowUs, state.character.vitals, state.horse.vitals, state.character.onMount});
        }
    });

    host.Attach();
    host.RunForMs((durationUs + 999) / 1000);
    collector.Finish();

    // The clock stops on a frame boundary just past the duration; rates and
    // reports use the duration asked for.
    report.scenario = {scenario.file.string(), scenario.name, request.seed, scenario.duration,
                       scenario.frameTimeUs, collector.passes()};
    report.rolls = LabelRolls(collector.rolls(), report.settings);
    report.reactions = collector.reactions();
    report.worldEvents = director.events();
    report.summary = Summarize(report.reactions, scenario.duration,
                               {{world.character.vitals, world.horse.vitals}, world.playerDead});
    if (request.timeline) report.timeline = BuildTimeline(report.reactions, report.worldEvents);
    return report;
}

}  // namespace thornbrake::report
