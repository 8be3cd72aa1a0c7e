/*
 * Runs one scenario with the plugin and turns it into a RunReport. Every host call goes through a
 * ReportSink, first to an EventCollector and then to the caller's sink. The runner's observer
 * resyncs the collector on each observation, feeds a MissedContactWatch and may sample vitals. The
 * order matters: the runner is built first because the collector reads its world, and the
 * collector is attached before Load and Run. Once the run ends, both watchers are finished and the
 * rolls, reactions, director events, missed contacts, summary and optional timeline are gathered
 * from them.
 */
#include "build_report.h"

#include <algorithm>
#include <stdexcept>

#include "event_collector.h"
#include "missed_contact_watch.h"
#include "hazards/damage_rolls.h"
#include "tools/settings/setting_values.h"
#include "sim/linked_plugin.h"
#include "sim/scenario/scenario_runner.h"
#include "timeline_merge.h"

namespace thornbrake::report {
namespace {

// Hands every call to the collector, then to the caller's sink. The runner
// takes it before the collector exists: the collector reads the runner's
// world.
class ReportSink final : public sim::TraceSink {
public:
    explicit ReportSink(sim::TraceSink* also) : also_(also) {}
    // Until this is called, calls reach only the caller's sink.
    void Collect(EventCollector& collector) { collector_ = &collector; }
    void Write(const sim::CallRecord& record) override {
        // The collector comes first, so it has seen a call before the caller's sink gets it.
        if (collector_ != nullptr) collector_->Write(record);
        if (also_ != nullptr) also_->Write(record);
    }

private:
    // Stays null until Collect; the sink does not own the collector.
    EventCollector* collector_ = nullptr;
    sim::TraceSink* also_;
};

// About this many points make a smooth chart of any length.
constexpr std::int64_t kSamplesPerRun = 4000;

// The ten rolls in draw order, with the setting that scales each.
struct RollName {
    std::string_view name;
    std::string_view modifier;
};
// The position in this table must match the position in the collector's raw roll list: LabelRolls
// pairs them by index only.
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

// Gives an empty list when fewer than ten raw values came in, and ignores any beyond ten. For
// example, raw[2] becomes StaminaRollA, scaled by CactusStaminaDamageModifier. SettingValue throws
// if a modifier name here is misspelt.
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

// The start comes first, as a Pause. Only Move steps change the position, so any other step
// repeats the current point with its own kind. Start (0,0), Move to (5,2), then a Pause gives
// (0,0,Pause), (5,2,Move), (5,2,Pause).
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

// Called before Load, so this is a snapshot of the plants, and of their vetoed flags, as the
// runner set them up.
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

// Readings include the scenario's overrides, but warnings come only from checking the file itself;
// with no file there are none.
ReportSettings ReadReportSettings(const std::optional<std::string>& settingsFile,
                                  std::span<const settings_tools::SettingOverride> overrides, std::string source) {
    ReportSettings settings{std::move(source), settings_tools::ReadRunSettings(settingsFile, overrides), {}};
    if (settingsFile) settings.warnings = settings_tools::CheckSettings(*settingsFile).warnings;
    return settings;
}


// Compares key names exactly, case included, with a linear scan over the readings.
std::int32_t SettingValue(const ReportSettings& settings, std::string_view key) {
    for (const settings_tools::SettingReading& reading : settings.readings) {
        if (reading.setting->key == key) return reading.value;
    }
    // A misspelt name in our own code, which a silent 0 would hide.
    throw std::logic_error("no setting is named " + std::string(key));
}

RunReport BuildReport(const ReportRequest& request) {
    const scenario::Scenario& scenario = *request.scenario;
    RunReport report;
    report.settings = ReadReportSettings(request.settingsFile, scenario.overrides, request.settingsSource);
    report.characterMax = scenario.character.max;
    report.horseMax = scenario.horse.max;
    report.route = RouteOf(scenario);
    report.horseStart = PointOf(scenario.horse.start, scenario::RouteStep::Kind::Pause);

    // The period is never shorter than one frame. For a 400 s scenario, 400000000 / 4000 gives
    // 100000 us, so a sample every 100 ms. For a 30 s one, 7500 us is below a 16667 us frame, so
    // every frame is sampled.
    const std::int64_t samplePeriodUs =
        std::max(scenario.frameTimeUs, scenario::DurationUs(scenario) / kSamplesPerRun);
    std::int64_t nextSampleUs = 0;
    // The slack covers the clock running a little past the duration.
    if (request.curves) report.curves.reserve(static_cast<std::size_t>(kSamplesPerRun + 16));
    EventCollector* collector = nullptr;
    MissedContactWatch missed(report.settings);
    ReportSink sink(request.trace);
    scenario::RunOptions options;
    options.seed = request.seed;
    options.trace = &sink;
    // Reads collector through the pointer, which is only set further down, before Load and Run.
    // Resync runs first so that waitingFor is current when the missed-contact watch reads it.
    options.observer = [&](const sim::WorldState& world, std::int64_t nowUs) {
        collector->Resync();
        missed.Observe(world, nowUs, collector->waitingFor());
        if (request.curves && nowUs >= nextSampleUs) {
            // Advancing by a fixed period rather than from nowUs keeps the samples on a steady
            // grid.
            nextSampleUs += samplePeriodUs;
            report.curves.push_back({nowUs, world.character.vitals, world.horse.vitals, world.character.onMount});
        }
    };
    scenario::ScenarioRunner runner(scenario, std::move(options));
    const sim::WorldState& world = runner.World();
    report.plants = PlantsOf(world);
    // The collector needs the runner's world, which is why the sink had to exist before it and is
    // pointed at it only now.
    EventCollector events(world, report.settings);
    collector = &events;
    sink.Collect(events);

    // Built even when a loader is supplied; its settings text is the file with the scenario's
    // overrides applied.
    sim::LinkedPlugin linked(settings_tools::PluginSettingsText(request.settingsFile, scenario.overrides));
    runner.Load(request.plugin != nullptr ? *request.plugin : linked);
    runner.Run();
    events.Finish();
    missed.Finish();

    // The clock stops on a frame boundary just past the duration; rates and
    // reports use the duration asked for.
    report.scenario = {scenario.file.string(), scenario.name, request.seed, scenario.duration,
                       scenario.frameTimeUs, events.passes()};
    report.rolls = LabelRolls(events.rolls(), report.settings);
    report.reactions = events.reactions();
    report.worldEvents = runner.Director().events();
    report.missedContacts = missed.missed();
    // The closing vitals and death flag come from the world as the run left it.
    report.summary = Summarize(report.reactions, report.missedContacts, scenario.duration,
                               {{world.character.vitals, world.horse.vitals}, world.playerDead});
    if (request.timeline) {
        report.timeline = BuildTimeline(report.reactions, report.worldEvents, report.missedContacts);
    }
    return report;
}

}  // namespace thornbrake::report
