/*
 * Draws each figure's values over many runs as one histogram panel, two panels to a row, through
 * gnuplot. BinsOf picks the bars from a figure's A and B values together, and CountedOn counts
 * either list on those same bars. HistogramScript writes every figure's counts as an inline data
 * block before the panels that plot them, each panel with MarksScript's dashed marks.
 * WriteHistograms passes the script and the output file to RunGnuplot.
 */
#include "cli/histogram_plot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/statistics.h"

namespace thornbrake::cli {
namespace {

using app::Spread;
using app::SpreadOf;

// More bars than this are too thin to see; whole numbers are then grouped.
constexpr double kMostWholeBars = 400.0;
// The number of equal bars used when the values are not all whole numbers.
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
        // All the values are equal and not whole, so (hi - lo) / 20 would be zero; they get one
        // bar of width 1 centred on them.
        bins.low = *lo - 0.5;
        bins.width = 1.0;
    }
    // The 1e-6 keeps a range that is an exact multiple of the width from gaining an extra empty
    // bar. For 1.0 to 3.0, this gives 20 bars even if the division lands just above 20. The
    // largest value sits on the right edge and is put in the last bar by CountedOn.
    const auto count = static_cast<std::size_t>(std::max(1.0, std::ceil((*hi - bins.low) / bins.width - 1e-6)));
    // CountedOn takes its number of bars from counts.size(), so the size must be set before
    // counting.
    bins.counts.assign(count, 0);
    bins.counts = CountedOn(bins, values);
    return bins;
}

std::vector<int> CountedOn(const Bins& bins, const std::vector<double>& values) {
    std::vector<int> counts(bins.counts.size(), 0);
    if (counts.empty()) return counts;
    for (const double v : values) {
        // A value below low counts in the first bar. The cast truncates, so 2.9 with low 2.5 and
        // width 1 gives bar 0.
        const double at = std::max(0.0, (v - bins.low) / bins.width);
        // A value at or past the right edge is clamped into the last bar. For example, 3.0 in the
        // 1.0..3.0 case (at about 20) lands in bar 19.
        ++counts[std::min(static_cast<std::size_t>(at), counts.size() - 1)];
    }
    return counts;
}

namespace {

// A tick every 1, 2 or 5 times a power of ten, about ten to the axis.
double WholeTickStep(double span) {
    // Tries 1, 2, 5, 10, 20, 50 and so on, keeping the first step with at most ten steps over the
    // span. A span of 1002 gives 200, since 100 would need 10.02 steps.
    for (double power = 1.0;; power *= 10.0) {
        for (const double step : {1.0, 2.0, 5.0}) {
            if (span / (step * power) <= 10.0) return step * power;
        }
    }
}

struct Mark {
    std::string name;
    double at;
    const char* colour;
};

// The marks' arrows, and their names above them. A name is about as wide as
// its letters at the label's font on a panel's width; names that would
// overlap share one label ("p5, median") instead of being printed over each
// other, and a name near an edge of the axis stands on its inner side.
std::string MarksScript(std::vector<Mark> marks, double low, double high) {
    // A panel is half the page (1400 pixels) less its margins; a letter at
    // font 9 is about 6 pixels.
    constexpr double kPanelPixels = 560.0;
    constexpr double kLetterPixels = 6.0;
    // Axis units per pixel. widthOf gives a name's width in axis units, with 10 pixels of padding,
    // so on an axis 560 units wide 'median' is 46.
    const double perPixel = (high - low) / kPanelPixels;
    auto widthOf = [&](const std::string& name) { return (static_cast<double>(name.size()) * kLetterPixels + 10.0) * perPixel; };

    // Sorted by position, so only neighbours are grouped and labels run left to right.
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    std::string s;
    int tag = 1;
    for (const Mark& m : marks) {
        s += fmt::format("set arrow {} from {:.6g}, graph 0 to {:.6g}, graph 0.9 nohead dt 2 lw 1.5 lc rgb '{}' front\n",
                         tag++, m.at, m.at, m.colour);
    }
    // Labels are numbered from 1 again, because gnuplot keeps arrow tags and label tags apart.
    tag = 1;
    for (std::size_t first = 0; first < marks.size();) {
        std::size_t last = first;
        std::string names = marks[first].name;
        while (last + 1 < marks.size()) {
            const double at = (marks[first].at + marks[last].at) / 2.0;
            // The next mark joins the group while it lies nearer the group's centre than half the
            // two names' widths. With one unit per pixel, p5 at 100 and median at 130 are 30 apart
            // against (22 + 46) / 2 = 34, so they share the label 'p5, median'.
            if (marks[last + 1].at - at >= (widthOf(names) + widthOf(marks[last + 1].name)) / 2.0) break;
            names += ", " + marks[++last].name;
        }
        const double at = (marks[first].at + marks[last].at) / 2.0;
        const double half = widthOf(names) / 2.0;
        const char* align = at - half < low ? "left" : at + half > high ? "right" : "center";
        // A label that would cross an edge starts just inside it, near its first (or last) mark,
        // instead of being centred on the group.
        const double x = align[0] == 'l' ? std::max(low, marks[first].at - half / 4.0)
                         : align[0] == 'r' ? std::min(high, marks[last].at + half / 4.0)
                                           : at;
        s += fmt::format("set label {} {} at {:.6g}, graph 0.95 {} font ',9' tc rgb '{}' front\n", tag++,
                         text::Escape(names, text::EscapeFor::GnuplotString), x, align, marks[first].colour);
        first = last + 1;
    }
    return s;
}

}  // namespace

std::string HistogramScript(const std::filesystem::path& file, std::string_view title,
                            std::span<const Histogram> histograms) {
    const int columns = 2;
    const int rows = static_cast<int>((histograms.size() + columns - 1) / columns);
    std::string s = GnuplotTerminal(file, 1400, 300 * std::max(rows, 1) + 80);
    if (histograms.empty()) {
        s += fmt::format("set title {} font ',14'\nunset border\nunset xtics\nunset ytics\nunset key\n",
                         PlotTitle(title, 1400, 14));
        s += "set label 1 'No figure varies between these runs: there is nothing to draw.' at graph 0.5, graph 0.5 "
             "center font ',13'\nplot [0:1] [0:1] NaN notitle\n";
        return s;
    }
    std::vector<Bins> all;
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        const Histogram& h = histograms[i];
        std::vector<double> both = h.values;
        both.insert(both.end(), h.compared.begin(), h.compared.end());
        // The bars are chosen from A and B together, so both lists are counted on the same bars.
        all.push_back(BinsOf(both));
        const std::vector<int> a = CountedOn(all[i], h.values);
        const std::vector<int> b = CountedOn(all[i], h.compared);
        all[i].counts = a;
        // The stored counts become the taller of A and B for each bar, and this sets the y range
        // below.
        for (std::size_t k = 0; k < b.size(); ++k) all[i].counts[k] = std::max(a[k], b[k]);
        s += fmt::format("$h{} << EOD\n", i);
        for (std::size_t k = 0; k < a.size(); ++k) {
            // Each data row holds the bar centre, A's count and B's count (B's count is zero
            // without B).
            s += fmt::format("{:.6g} {} {}\n", all[i].low + (static_cast<double>(k) + 0.5) * all[i].width, a[k], b[k]);
        }
        s += "EOD\n";
    }
    s += fmt::format("set multiplot layout {},{} title {} font ',14'\n", rows, columns, PlotTitle(title, 1400, 14));
    s += "set style fill solid 0.8 border lc rgb '#555555'\nset grid ytics lc rgb '#dddddd'\n"
         "set ylabel 'runs'\nunset key\n";
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        const Histogram& h = histograms[i];
        const bool compared = !h.compared.empty();
        const Bins& bins = all[i];
        const int most = bins.counts.empty() ? 1 : *std::max_element(bins.counts.begin(), bins.counts.end());
        const double top = bins.low + static_cast<double>(bins.counts.size()) * bins.width;
        s += fmt::format("set title {} font ',12'\n", text::Escape(h.label, text::EscapeFor::GnuplotString));
        s += fmt::format("set xrange [{:.6g}:{:.6g}]\n", bins.low - bins.width, top + bins.width);
        // Whole numbers get ticks on whole numbers only, never between bars.
        const bool whole = bins.width >= 1.0 && bins.low + 0.5 == std::floor(bins.low + 0.5);
        if (whole) {
            const double span = top - bins.low;
            s += fmt::format("set xtics {:.0f}\nset format x '%.0f'\n", WholeTickStep(span));
        } else {
            s += "set xtics autofreq\nset format x '%g'\n";
        }
        // A fifth of the tallest bar above it, for the marks' labels.
        const int ceiling = static_cast<int>(std::ceil(most * 1.2)) + 1;
        s += fmt::format("set yrange [0:{}]\nset ytics {}\n", ceiling, std::max(1, (most + 7) / 8));
        s += fmt::format("set boxwidth {:.6g} absolute\n", bins.width * 0.9);
        const Spread spread = SpreadOf(h.values);
        std::vector<Mark> marks;
        if (compared) {
            marks = {{"median A", spread.median, "#1f5fbf"}, {"median B", SpreadOf(h.compared).median, "#c0392b"}};
        } else {
            marks = {{"p5", spread.p5, "#c0392b"}, {"median", spread.median, "#c0392b"}, {"p95", spread.p95, "#c0392b"}};
        }
        s += MarksScript(marks, bins.low - bins.width, top + bins.width);
        if (compared) {
            s += fmt::format("plot $h{0} using 1:2 with boxes lc rgb '#2e86c1', "
                             "$h{0} using 1:3 with boxes fillstyle empty lw 2 lc rgb '#c0392b'\n",
                             i);
        } else {
            s += fmt::format("plot $h{} using 1:2 with boxes lc rgb '#2e86c1'\n", i);
        }
        // Arrows and labels persist from one multiplot panel to the next; without this, the next
        // panel would show this panel's marks.
        s += "unset arrow\nunset label\n";
    }
    s += "unset multiplot\n";
    return s;
}

void WriteHistograms(AtomicFile& file, std::string_view title, std::span<const Histogram> histograms) {
    RunGnuplot(HistogramScript(file.Target(), title, histograms), file);
}

}  // namespace thornbrake::cli
