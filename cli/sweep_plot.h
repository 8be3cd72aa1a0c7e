// The picture of a sweep, for `sweep --plot`: each figure against one setting
// with its p5-p95 band, or a heat map of its mean over two. The axes hold
// exactly the values swept, ticked at those values.
#pragma once

#include <filesystem>
#include <string>

#include "app/sweep.h"
#include "cli/atomic_file.h"

namespace thornbrake::cli {

// The gnuplot script that draws `sweep` into `file`.
std::string SweepPlotScript(const std::filesystem::path& file, const std::string& title, const app::SweepResult& sweep);

// Draws into `output` with gnuplot. Throws InputError when gnuplot fails.
void WriteSweepPlot(AtomicFile& output, const std::string& title, const app::SweepResult& sweep);

}  // namespace thornbrake::cli
