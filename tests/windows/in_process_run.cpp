/*
 * Runs one scenario in this process with the plugin linked in, writing each traced call to a file
 * as JSON Lines. It opens the file, hands the writer to the scenario runner, then loads, runs,
 * unloads and flushes, in that order.
 */
#include "in_process_run.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "sim/json_lines_writer.h"
#include "sim/linked_plugin.h"
#include "sim/scenario_runner.h"

namespace thornbrake::windows_test {

void RunInProcess(const scenario::Scenario& scenario, const PluginRun& run, const std::filesystem::path& trace) {
    // The file is opened in binary mode and closed by fclose when this function returns or throws.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(trace.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error(trace.string() + ": cannot write");
    sim::JsonLinesWriter writer(sim::WriteTo(file.get(), trace.string()));
    scenario::ScenarioRunner runner(scenario, {.seed = run.seed});
    runner.SetTrace(&writer);
    sim::LinkedPlugin plugin(run.settingsText);
    runner.Load(plugin);
    runner.Run(run.passes);
    runner.Unload();
    writer.Flush();
}

}  // namespace thornbrake::windows_test
