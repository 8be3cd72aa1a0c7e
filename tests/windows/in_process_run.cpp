#include "in_process_run.h"

#include "sim/json_lines_writer.h"
#include "sim/linked_plugin.h"
#include "sim/scenario/scenario_runner.h"

namespace thornbrake::windows_test {

void RunInProcess(const scenario::Scenario& scenario, const PluginRun& run, const std::filesystem::path& trace) {
    sim::JsonLinesWriter writer(trace);
    scenario::ScenarioRunner runner(scenario, {.seed = run.seed, .trace = &writer});
    sim::LinkedPlugin plugin(run.settingsText);
    runner.Load(plugin);
    runner.Run(run.passes);
    runner.Unload();
    writer.Commit();
}

}  // namespace thornbrake::windows_test
