// Histograms of summary figures over many runs, for `stats --plot`.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/gnuplot.h"

namespace thornbrake::cli {

struct Histogram {
    std::string label;
    std::vector<double> values;
    // B's values over the same seeds, drawn over A's on the same bars;
    // empty for a single settings file.
    std::vector<double> compared = {};
};

// The bars of one histogram: whole numbers get one bar per value (over a
// very wide range, bars of a whole number of values each); anything else 20
// equal bars from the smallest to the largest value.
struct Bins {
    double low = 0.0;    // the left edge of the first bar
    double width = 1.0;
    std::vector<int> counts;
};
Bins BinsOf(const std::vector<double>& values);
// How many of `values` fall on each of `bins`' bars.
std::vector<int> CountedOn(const Bins& bins, const std::vector<double>& values);

// The gnuplot script: one panel per figure, with room above the tallest bar
// and the p5, median and p95 marked (with B, the two medians); a note when
// there is no figure to draw.
std::string HistogramScript(const std::filesystem::path& file, std::string_view title,
                            std::span<const Histogram> histograms);

void WriteHistograms(AtomicFile& file, std::string_view title, std::span<const Histogram> histograms);

}  // namespace thornbrake::cli
