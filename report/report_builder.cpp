/*
 * Builds a run's report from three feeds. Trace calls arrive through Write, world frames through
 * OnFrame, and the run's end through Finish. The constructor fills in what is known up front.
 * OnFrame keeps the missed-contact watch and the sampled curves current. Finish closes the
 * collector and the watch, then assembles the report.
 */
#include "report/report_builder.h"

#include <algorithm>

#include "hazards/damage_rolls.h"
#include "report/timeline_merge.h"
#include "settings/setting_lookup.h"

namespace thornbrake::report {
namespace {

// About this many points make a smooth chart of any length.
constexpr std::int64_t kSamplesPerRun = 4000;

std::vector<DamageRoll> LabelRolls(const std::vector<std::int32_t>& raw, const Settings& settings) {
    std::vector<DamageRoll> rolls;
    // Fewer raw rolls than the table has give no rolls at all. Otherwise each entry pairs its name
    // and its modifier's setting key with the raw roll and the roll scaled by that setting.
    if (raw.size() < kDamageRolls.size()) return rolls;
    for (std::size_t i = 0; i < kDamageRolls.size(); ++i) {
        const RollSpec& roll = kDamageRolls[i];
        rolls.push_back({roll.name, SettingOf(roll.modifier).key, raw[i], ScaleRoll(raw[i], settings.*roll.modifier)});
    }
    return rolls;
}

RoutePoint PointOf(const scenario::Point& p, scenario::RouteStep::Kind kind) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), kind};
}

std::vector<RoutePoint> RouteOf(const scenario::Scenario& s) {
    std::vector<RoutePoint> route;
    // The route opens at the character's start as a pause. Each step then adds the current
    // position, so a step that is not a Move repeats the last point with its own kind.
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

ReportBuilder::ReportBuilder(const scenario::Scenario& scenario, const SettingsAsRead& settings,
                             const sim::WorldState& world, BuildOptions options)
    : scenario_(scenario),
      world_(world),
      options_(options),
      collector_(world, settings.values),
      missed_(settings.values),
      samplePeriodUs_(std::max(scenario.frameTimeUs, scenario::DurationUs(scenario) / kSamplesPerRun)) {
    report_.settings = settings;
    report_.characterMax = scenario.character.max;
    report_.horseMax = scenario.horse.max;
    report_.start = {scenario.character.vitals, scenario.horse.vitals};
    report_.route = RouteOf(scenario);
    report_.horseStart = PointOf(scenario.horse.start, scenario::RouteStep::Kind::Pause);
    report_.plants = PlantsOf(world);
    if (options_.curves) report_.curves.reserve(static_cast<std::size_t>(kSamplesPerRun + 16));
}

void ReportBuilder::Write(const sim::CallRecord& record) {
    collector_.Write(record);
    if (options_.also != nullptr) options_.also->Write(record);
}

void ReportBuilder::OnFrame(const sim::WorldState& world, std::int64_t nowUs) {
    // Resync comes first, so the collector has taken in the world's own changes before its
    // waitingFor tells the watch whether a wait holds this frame.
    collector_.Resync();
    missed_.Observe(world, nowUs, collector_.waitingFor());
    if (options_.curves && nowUs >= nextSampleUs_) {
        // The schedule advances from its last value, not from now, so samples stay on a fixed
        // grid. A frame past several grid points still takes only one sample.
        nextSampleUs_ += samplePeriodUs_;
        report_.curves.push_back({nowUs, world.character.vitals, world.horse.vitals, world.character.onMount});
    }
}

RunReport ReportBuilder::Finish(const std::vector<scenario::WorldEvent>& events) {
    collector_.Finish();
    missed_.Finish();
    RunReport& report = report_;
    // The clock stops on a frame boundary just past the duration; rates and
    // reports use the duration asked for.
    report.scenario = {scenario_.file.string(), scenario_.name, options_.seed, scenario_.duration,
                       scenario_.frameTimeUs, collector_.passes()};
    report.rolls = LabelRolls(collector_.rolls(), report.settings.values);
    report.reactions = collector_.reactions();
    // The clock runs whole frames past the duration; a wait that goes on past
    // the duration asked for was cut short.
    const auto endMs = static_cast<std::int64_t>(scenario_.duration * 1000.0 + 0.5);
    for (Reaction& reaction : report.reactions) reaction.cutShort = reaction.endMs > endMs;
    report.worldEvents = events;
    report.missedContacts = missed_.missed();
    // Final vitals and death come from world_ as it stands when Finish is called.
    report.summary = Summarize(report.reactions, report.missedContacts, scenario_.duration,
                               {{world_.character.vitals, world_.horse.vitals}, world_.playerDead});
    if (options_.timeline) report.timeline = BuildTimeline(report.reactions, report.worldEvents, report.missedContacts);
    // report_ is moved out, so the builder keeps no usable report afterwards.
    return std::move(report_);
}

}  // namespace thornbrake::report
