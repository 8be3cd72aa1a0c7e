// thornbrake-sim sweep: how a setting moves the result. The scenario over the
// same seeds at every value of one setting (or every pair of values of two),
// each chosen figure's mean, p5, median and p95 at each value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace thornbrake::cli {

struct SweepArgs {
    std::string scenario;
    std::string settings;
    std::vector<std::string> sweeps;   // "KEY=FROM:TO:STEP", one or two
    std::vector<std::string> figures;  // summary keys; none: those that vary
    std::optional<std::uint64_t> seed;
    int runs = 50;
    int jobs = 0;
    std::string json;
    std::string csv;
    std::string plot;
};

CLI::App* AddSweepCommand(CLI::App& app, SweepArgs& args);

int RunSweep(const SweepArgs& args, std::FILE* out, std::FILE* err);

}  // namespace thornbrake::cli
