/*
 * Runs one scenario and turns it into a report. The runner plays the scenario from the seed. The
 * report builder is hooked in as trace sink and as frame observer before the plugin loads, so it
 * sees every call and frame. Finish then folds in the director's events after the run. RunFigures
 * takes the same path without the timeline and keeps only the summary values.
 */
#include "app/run_scenario.h"

#include "report/report_builder.h"
#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"

namespace thornbrake::app {

report::RunReport RunScenario(const scenario::Scenario& scenario, const report::SettingsAsRead& settings,
                              const RunRequest& request) {
    scenario::ScenarioRunner runner(scenario, {.seed = request.seed});
    report::ReportBuilder builder(scenario, settings, runner.World(),
                                  {.seed = request.seed,
                                   .timeline = request.timeline,
                                   .curves = request.curves,
                                   .also = request.trace});
    runner.SetTrace(&builder);
    // betweenFrames runs before the builder sees the frame, so whatever it throws ends the run
    // with that frame left out of the report.
    runner.SetFrameObserver([&builder, &request](const sim::WorldState& world, std::int64_t nowUs) {
        if (request.betweenFrames) request.betweenFrames();
        builder.OnFrame(world, nowUs);
    });
    sim::LinkedPlugin linked(settings.pluginText);
    runner.Load(request.plugin != nullptr ? *request.plugin : linked);
    runner.Run();
    return builder.Finish(runner.Director().events());
}

std::vector<double> RunFigures(const scenario::Scenario& scenario, const report::SettingsAsRead& settings,
                               std::uint64_t seed) {
    const report::RunReport r = RunScenario(scenario, settings, {.seed = seed, .timeline = false});
    std::vector<double> values;
    values.reserve(r.summary.size());
    for (const report::Figure& f : r.summary) values.push_back(f.value);
    return values;
}

}  // namespace thornbrake::app
