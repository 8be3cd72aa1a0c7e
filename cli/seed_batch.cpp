/*
 * Runs seeds firstSeed through firstSeed+runs-1, each under every given settings, spread over
 * workers with a progress bar. For each seed, a worker returns one flat vector: the summary
 * figures for settings 0, then settings 1, and so on. After the workers finish, each flat vector
 * is cut into count-long blocks, giving figures[settings][run].
 */
#include "cli/seed_batch.h"

#include "app/run_scenario.h"
#include "cli/parallel_runs.h"
#include "cli/progress_bar.h"
#include "report/summary.h"

namespace thornbrake::cli {

app::SeedBatch RunSeedBatch(const scenario::Scenario& scenario, std::span<const report::SettingsAsRead> settings,
                            std::uint64_t firstSeed, int runs, int jobs, std::FILE* progress) {
    // The seed range is checked before any work starts.
    app::CheckSeedRange(firstSeed, runs);
    // count is the number of summary figures in one run.
    const std::size_t count = report::EmptySummary().size();
    std::vector<std::vector<double>> byRun;
    {
        ProgressBar bar(progress);
        byRun = RunInWorkers(
            runs, jobs > 0 ? jobs : CoreCount(), count * settings.size(),
            [&](int index) {
                std::vector<double> values;
                for (const report::SettingsAsRead& each : settings) {
                    // Each settings runs with the same seed, so the runs of A and B pair up.
                    const std::vector<double> run =
                        app::RunFigures(scenario, each, firstSeed + static_cast<std::uint64_t>(index));
                    values.insert(values.end(), run.begin(), run.end());
                }
                return values;
            },
            // Each seed is a run per settings: the bar counts runs.
            [&bar, per = static_cast<int>(settings.size())](int done, int total) { bar.Show(done * per, total * per); });
    }
    app::SeedBatch batch{firstSeed, runs, {}};
    batch.figures.assign(settings.size(), {});
    for (std::size_t k = 0; k < settings.size(); ++k) {
        for (const auto& run : byRun) {
            // Settings k takes elements k*count to (k+1)*count: with count 30, k=1 takes 30
            // through 59.
            batch.figures[k].emplace_back(run.begin() + static_cast<std::ptrdiff_t>(k * count),
                                          run.begin() + static_cast<std::ptrdiff_t>((k + 1) * count));
        }
    }
    return batch;
}

}  // namespace thornbrake::cli
