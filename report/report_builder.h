// Builds the report of one run while the run happens: every host call goes
// to the collector (and on to an optional further sink, a JSON Lines file
// say), every frame to the missed-contact watch and the curves; Finish()
// gathers the rest. It only listens: who runs the scenario and how the plugin
// comes in is the caller's (app/run_scenario.h).
//
//   ScenarioRunner runner(scenario, {.seed = seed});
//   ReportBuilder builder(scenario, settings, runner.World(), {.seed = seed});
//   runner.SetTrace(&builder);
//   runner.SetFrameObserver([&](auto& world, auto now) { builder.OnFrame(world, now); });
//   ... load, run ...
//   RunReport report = builder.Finish(runner.Director().events());
#pragma once

#include <cstdint>
#include <vector>

#include "report/event_collector.h"
#include "report/missed_contact_watch.h"
#include "report/run_report.h"
#include "sim/scenario/scenario.h"
#include "sim/trace_sink.h"
#include "sim/world_state.h"

namespace thornbrake::report {

struct BuildOptions {
    std::uint64_t seed = 1;
    bool timeline = true;             // fold the timeline (statistics leave it out)
    bool curves = false;              // sample the vitals for charts
    sim::TraceSink* also = nullptr;   // handed every call after the collector
};

class ReportBuilder final : public sim::TraceSink {
public:
    // `scenario`, `settings` and `world` must outlive the builder.
    ReportBuilder(const scenario::Scenario& scenario, const SettingsAsRead& settings, const sim::WorldState& world,
                  BuildOptions options);

    void Write(const sim::CallRecord& record) override;
    // Every frame, after the world moved and before the plugin runs.
    void OnFrame(const sim::WorldState& world, std::int64_t nowUs);

    // The report, once the run is over; `events` are what the world did on
    // its own.
    RunReport Finish(const std::vector<scenario::WorldEvent>& events);

private:
    const scenario::Scenario& scenario_;
    const sim::WorldState& world_;
    BuildOptions options_;
    RunReport report_;
    EventCollector collector_;
    MissedContactWatch missed_;
    std::int64_t samplePeriodUs_;
    std::int64_t nextSampleUs_ = 0;
};

}  // namespace thornbrake::report
