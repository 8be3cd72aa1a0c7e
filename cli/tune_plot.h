// The picture of a tune, for `tune --plot`: the statistic at every value
// tried with its band, the target as a dashed line and the answer circled;
// over a wide range a second panel shows the values near the answer.
#pragma once

#include <filesystem>
#include <string>

#include "app/tune/tune_text.h"
#include "cli/atomic_file.h"

namespace thornbrake::cli {

// The gnuplot script that draws `result` into `file`.
std::string TunePlotScript(const std::filesystem::path& file, const app::TuneResult& result);

// Draws into `output` with gnuplot. Throws InputError when gnuplot fails.
void WriteTunePlot(AtomicFile& output, const app::TuneResult& result);

}  // namespace thornbrake::cli
