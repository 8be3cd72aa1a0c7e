#include "histogram_plot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "statistics.h"

namespace thornbrake::cli {
namespace {

// More bars than this are too thin to see; whole numbers are then grouped.
constexpr double kMostWholeBars = 400.0;
constexpr double kFractionBars = 20.0;

}  // namespace

Bins BinsOf(const std::vector<double>& values) {
    Bins bins;
    if (values.empty()) return bins;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    bool whole = true;
    for (const double v : values) whole = whole && v == std::floor(v);
    if (whole) {
        bins.width = std::max(1.0, std::ceil((*hi - *lo + 1.0) / kMostWholeBars));
        bins.low = *lo - 0.5;
    } else if (*hi > *lo) {
        bins.low = *lo;
        bins.width = (*hi - *lo) / kFractionBars;
    } else {
        bins.low = *lo - 0.5;
        bins.width = 1.0;
    }
    const auto count = static_cast<std::size_t>(std::max(1.0, std::ceil((*hi - bins.low) / bins.width - 1e-6)));
    bins.counts.assign(count, 0);
    for (const double v : values) {
        const auto index = static_cast<std::size_t>((v - bins.low) / bins.width);
        ++bins.counts[std::min(index, count - 1)];
    }
    return bins;
}

std::string HistogramScript(const std::filesystem::path& file, std::string_view title,
                            std::span<const Histogram> histograms) {
    const int columns = 2;
    const int rows = static_cast<int>((histograms.size() + columns - 1) / columns);
    std::string s = GnuplotTerminal(file, 1400, 300 * std::max(rows, 1) + 80);
    std::vector<Bins> all;
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        all.push_back(BinsOf(histograms[i].values));
        s += fmt::format("$h{} << EOD\n", i);
        for (std::size_t b = 0; b < all[i].counts.size(); ++b) {
            s += fmt::format("{:.6g} {}\n", all[i].low + (static_cast<double>(b) + 0.5) * all[i].width,
                             all[i].counts[b]);
        }
        s += "EOD\n";
    }
    s += fmt::format("set multiplot layout {},{} title {} font ',14'\n", rows, columns, GnuplotQuote(title));
    s += "set style fill solid 0.8 border lc rgb '#555555'\nset grid ytics lc rgb '#dddddd'\n"
         "set ylabel 'runs'\nunset key\n";
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        const Bins& bins = all[i];
        const int most = bins.counts.empty() ? 1 : *std::max_element(bins.counts.begin(), bins.counts.end());
        const double top = bins.low + static_cast<double>(bins.counts.size()) * bins.width;
        s += fmt::format("set title {} font ',12'\n", GnuplotQuote(histograms[i].label));
        s += fmt::format("set xrange [{:.6g}:{:.6g}]\n", bins.low - bins.width, top + bins.width);
        // A fifth of the tallest bar above it, for the marks' labels.
        const int ceiling = static_cast<int>(std::ceil(most * 1.2)) + 1;
        s += fmt::format("set yrange [0:{}]\nset ytics {}\n", ceiling, std::max(1, (most + 7) / 8));
        s += fmt::format("set boxwidth {:.6g} absolute\n", bins.width * 0.9);
        const Spread spread = SpreadOf(histograms[i].values);
        const std::pair<const char*, double> marks[] = {{"p5", spread.p5}, {"median", spread.median}, {"p95", spread.p95}};
        int tag = 1;
        for (const auto& [name, at] : marks) {
            s += fmt::format("set arrow {} from {:.6g}, graph 0 to {:.6g}, graph 0.9 nohead dt 2 lw 1.5 lc rgb '#c0392b' front\n",
                             tag, at, at);
            s += fmt::format("set label {} '{}' at {:.6g}, graph 0.94 center font ',9' tc rgb '#c0392b' front\n", tag,
                             name, at);
            ++tag;
        }
        s += fmt::format("plot $h{} using 1:2 with boxes lc rgb '#2e86c1'\n", i);
        s += "unset arrow\nunset label\n";
    }
    s += "unset multiplot\n";
    return s;
}

void WriteHistograms(const std::filesystem::path& file, std::string_view title,
                     std::span<const Histogram> histograms) {
    CheckPlotPath(file);
    RunGnuplot(HistogramScript(file, title, histograms), file);
}

}  // namespace thornbrake::cli
