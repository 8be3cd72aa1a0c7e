/*
 * Runs one scenario once in a ScriptHost and returns what the CLI reports. The host loads the
 * settings text, the global settings are copied, and the director sets up the world before the
 * maxima are read from it. Trace records go to the EventCollector, or through a TeeSink to both
 * the collector and a JSON-lines file. A frame hook advances the director, resyncs the collector
 * and takes evenly spaced vitals samples. After the run, the collector is finished, and the
 * summary, timeline and reactions are built from its events.
 */
#include "scenario_run.h"

#include <algorithm>
#include <memory>

#include "event_collector.h"
#include "sim/json_lines_writer.h"
#include "sim/scenario/scenario_director.h"
#include "sim/script_host.h"
#include "timeline_merge.h"

namespace thornbrake::cli {
namespace {

// Hands every record to two sinks: the collector and the trace file.
class TeeSink final : public sim::TraceSink {
public:
    // Holds references only, so both sinks must outlive the tee.
    TeeSink(sim::TraceSink& first, sim::TraceSink& second) : first_(first), second_(second) {}
    void Write(const sim::CallRecord& record) override {
        // The collector gets each record before the trace file.
        first_.Write(record);
        second_.Write(record);
    }

private:
    sim::TraceSink& first_;
    sim::TraceSink& second_;
};

// About this many points make a smooth plot of any length.
constexpr std::int64_t kSamplesPerRun = 4000;

}  // namespace

RunResult RunScenario(const RunRequest& request) {
    const scenario::Scenario& scenario = *request.scenario;
    sim::HostOptions options;
    options.seed = request.seed;
    options.frameUs = scenario.frameTimeUs;
    options.recordTrace = false;  // the collector and the file take the calls as they come
    sim::ScriptHost host(options);
    // Loads the settings text the host reads.
    host.Load(request.settingsText);

    RunResult result;
    // Copied after Load, so it holds the global's value once this text is loaded.
    result.settings = gSettings;
    sim::WorldState& world = host.State();
    // The director gets the same seed as the host.
    scenario::ScenarioDirector director(scenario, request.seed);
    // SetUp runs before the maxima below are read, so they are the values it left in the world.
    director.SetUp(world);
    result.maxHealth = world.character.max.health;
    result.maxStamina = world.character.max.stamina;
    result.maxDeadEye = world.character.max.deadEye;
    result.horseMaxHealth = world.horse.max.health;
    result.horseMaxStamina = world.horse.max.stamina;

    EventCollector collector(world, result.settings);
    // Declared at function scope so that they outlive RunForMs; the tee refers to *traceFile, so
    // it is created after it.
    std::unique_ptr<sim::JsonLinesWriter> traceFile;
    std::unique_ptr<TeeSink> tee;
    if (!request.tracePath.empty()) {
        traceFile = std::make_unique<sim::JsonLinesWriter>(request.tracePath);
        tee = std::make_unique<TeeSink>(collector, *traceFile);
        // The trace keeps a raw pointer to the tee, which lives until this function returns.
        host.GetTrace().SetSink(tee.get());
    } else {
        host.GetTrace().SetSink(&collector);
    }

    // Seconds to whole microseconds, rounded: 2.5 s gives 2500000.
    const auto durationUs = static_cast<std::int64_t>(scenario.duration * 1.0e6 + 0.5);
    // Example: 600 s gives 150000 µs between samples; 10 s would give 2500 µs, so one frame time
    // is used when that is longer.
    const std::int64_t samplePeriodUs = std::max(scenario.frameTimeUs, durationUs / kSamplesPerRun);
    // The first frame at or after time 0 is sampled.
    std::int64_t nextSampleUs = 0;
    // The period is at least a 4000th of the run, so about 4000 samples fit, plus a few from
    // integer rounding.
    if (request.wantSamples) result.samples.reserve(static_cast<std::size_t>(kSamplesPerRun + 16));
    // Captures locals by reference; they all outlive the run.
    host.SetFrameHook([&](sim::WorldState& state, std::int64_t nowUs) {
        // The director changes the state for this frame before the collector resyncs.
        director.Advance(state, nowUs);
        collector.Resync();
        if (request.wantSamples && nowUs >= nextSampleUs) {
            // Stepping by the period, rather than from nowUs, keeps samples on a fixed grid of
            // times.
            nextSampleUs += samplePeriodUs;
            result.samples.push_back({static_cast<double>(nowUs) / 1.0e6, state.character.vitals.health,
                                      state.character.vitals.stamina, state.character.vitals.deadEye,
                                      state.horse.vitals.health, state.horse.vitals.stamina, state.character.onMount});
        }
    });

    // Attach comes only after the sink and the frame hook are set.
    host.Attach();
    // Rounds up to whole milliseconds: 1500 µs runs for 2 ms.
    host.RunForMs((durationUs + 999) / 1000);
    // Finish runs before rolls, passes or events are read.
    collector.Finish();
    // The file is committed only after a complete run.
    if (traceFile) traceFile->Commit();

    result.rolls = collector.rolls();
    result.passes = collector.passes();
    // The clock stops on a frame boundary just past the duration; rates and
    // reports use the duration asked for.
    result.seconds = scenario.duration;
    result.summary = Summarize(collector.events(), result.seconds, world);
    if (request.wantTimeline) result.timeline = BuildTimeline(collector.events(), director.events());
    if (request.wantSamples) result.reactions = collector.events();
    return result;
}

}  // namespace thornbrake::cli
