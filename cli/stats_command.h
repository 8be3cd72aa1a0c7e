// thornbrake-sim stats: a scenario over many seeds, each summary figure's
// mean, percentiles and extremes (with the seeds that gave them), optionally
// as histograms and per-seed CSV; or two settings files over the same seeds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace thornbrake::cli {

struct StatsArgs {
    std::string scenario;
    std::string settings;
    std::optional<std::uint64_t> seed;
    int runs = 100;
    int jobs = 0;  // 0: every core
    std::string json;
    std::string csv;
    std::string vs;  // a second settings file, over the same seeds
    std::vector<std::string> figures;  // what --plot draws; none: up to eight that vary
    std::string plot;
};

CLI::App* AddStatsCommand(CLI::App& app, StatsArgs& args);

int RunStats(const StatsArgs& args, std::FILE* out, std::FILE* err);

}  // namespace thornbrake::cli
