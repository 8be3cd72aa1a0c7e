#include "seed_batch.h"

#include <fmt/format.h>

#include "cli_errors.h"
#include "parallel_runs.h"
#include "progress_bar.h"
#include "sim/scenario/scenario_parser.h"
#include "tools/report/build_report.h"

namespace thornbrake::cli {

std::vector<double> SeedBatch::Column(std::size_t settings, std::size_t figure) const {
    std::vector<double> column;
    column.reserve(figures[settings].size());
    for (const auto& run : figures[settings]) column.push_back(run[figure]);
    return column;
}

SeedBatch RunSeedBatch(const scenario::Scenario& scenario, std::span<const SettingsChoice> settings,
                       std::uint64_t firstSeed, int runs, int jobs, std::FILE* progress) {
    const auto lastSeed = firstSeed + static_cast<std::uint64_t>(runs) - 1;
    if (lastSeed > scenario::kMaxSeed || lastSeed < firstSeed) {
        throw InputError(fmt::format("seeds {} to {} go past the last seed, {}", firstSeed, lastSeed,
                                     scenario::kMaxSeed));
    }
    const std::size_t count = report::EmptySummary().size();
    std::vector<std::vector<double>> byRun;
    {
        ProgressBar bar(progress);
        byRun = RunInWorkers(
            runs, jobs > 0 ? jobs : CoreCount(), count * settings.size(),
            [&](int index) {
                std::vector<double> values;
                for (const SettingsChoice& choice : settings) {
                    const report::RunReport r =
                        report::BuildReport({.scenario = &scenario,
                                             .seed = firstSeed + static_cast<std::uint64_t>(index),
                                             .settingsFile = choice.fileText,
                                             .settingsSource = choice.source,
                                             .timeline = false});
                    for (const report::Figure& f : r.summary) values.push_back(f.value);
                }
                return values;
            },
            // Each seed is a run per settings file: the bar counts runs.
            [&bar, per = static_cast<int>(settings.size())](int done, int total) { bar.Show(done * per, total * per); });
    }
    SeedBatch batch{firstSeed, runs, {}};
    batch.figures.assign(settings.size(), {});
    for (std::size_t k = 0; k < settings.size(); ++k) {
        for (const auto& run : byRun) {
            batch.figures[k].emplace_back(run.begin() + static_cast<std::ptrdiff_t>(k * count),
                                          run.begin() + static_cast<std::ptrdiff_t>((k + 1) * count));
        }
    }
    return batch;
}

}  // namespace thornbrake::cli
