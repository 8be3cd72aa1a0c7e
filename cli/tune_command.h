// thornbrake-sim tune: the value of one setting that brings a figure nearest
// a target (or the largest that keeps it within a limit), found by running
// the values the search proposes over the same seeds, or worked out from the
// plugin's rules when the figure is an amount they give. Also the ready
// questions (--goal).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace thornbrake::cli {

struct TuneArgs {
    std::string scenario;
    std::string settings;
    std::string vary;    // the setting
    std::string target;  // FIGURE=VALUE, FIGURE<=VALUE, FIGURE>=VALUE
    std::string goal;    // NAME=N, instead of --vary and --target
    std::string stat;
    std::string range;   // LOW:HIGH
    std::optional<std::uint64_t> seed;
    int runs = 50;
    int jobs = 0;
    std::string json;
    std::string writeCommented;
    std::string plot;
    bool force = false;
};

CLI::App* AddTuneCommand(CLI::App& app, TuneArgs& args);

int RunTune(const TuneArgs& args, std::FILE* out, std::FILE* err);

}  // namespace thornbrake::cli
