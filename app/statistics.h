// Mean, percentiles and extremes of one figure over many runs, and the
// figures a command is asked to follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/summary.h"

namespace thornbrake::app {

struct Spread {
    double mean = 0.0;
    double p5 = 0.0;
    double median = 0.0;
    double p95 = 0.0;
    double min = 0.0;
    double max = 0.0;
    std::size_t minAt = 0;  // the first value that is the minimum
    std::size_t maxAt = 0;  // the first value that is the maximum
};

// Percentiles interpolate linearly between the nearest ranks (the p-th
// percentile of n sorted values sits at rank p/100 * (n - 1)). An empty list
// gives zeros.
Spread SpreadOf(std::span<const double> values);

// The figures named in `wanted` (JSON names; spaces around one are ignored),
// as indices into `summary`. Throws InputError naming `option` and listing
// the figures for a name that is none of them.
std::vector<std::size_t> FigureIndices(const report::Summary& summary, const std::vector<std::string>& wanted,
                                       std::string_view option);

// A figure's spread as `stats --json` writes it, with the seeds of its
// extremes: run i of the batch ran from seed firstSeed + i.
nlohmann::json SpreadJson(const Spread& spread, std::uint64_t firstSeed);

}  // namespace thornbrake::app
