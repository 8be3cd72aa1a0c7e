/*
 * Builds a gnuplot script for a sweep result and runs gnuplot to draw it into an atomic output
 * file. The script inlines one data block per figure and arranges the figures in a multiplot grid
 * of one or two columns. Each panel is either a p5-p95 band with median and mean against one
 * setting, or a heat map of the mean over two. ValueAxis and ColourScale produce the axis and
 * colour-range commands the panels share.
 */
#include "cli/sweep_plot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cli/gnuplot.h"
#include "report/summary.h"

namespace thornbrake::cli {
namespace {

using app::Spread;

// More ticks than this crowd the axis: every second value, or third, ...
constexpr std::size_t kMostTicks = 12;

// An axis over the values swept: ticks at the values, the range to the
// first and last of them, or (for a heat map's cells) half a step beyond.
// One value alone stands in the middle of a range one either side.
std::string ValueAxis(const char* axis, const std::vector<std::int32_t>& swept, bool cells) {
    // swept must not be empty, since front() and back() are read unchecked. Sorting and removing
    // duplicates yields each swept value once, in ascending order.
    std::vector<std::int32_t> values = swept;
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const double low = values.front();
    const double high = values.back();
    // The step is the average spacing of the values. For example, 0,10,...,100 (11 values) give a
    // step of 10, so heat-map cells get [-5:105]. A single value 7 gets step 2 and margin 1,
    // giving [6:8].
    const double step = values.size() > 1 ? (high - low) / static_cast<double>(values.size() - 1) : 2.0;
    const double margin = values.size() == 1 || cells ? step / 2.0 : 0.0;
    std::string s = fmt::format("set {}range [{:.6g}:{:.6g}]\nset {}tics (", axis, low - margin, high + margin, axis);
    // The stride is the count divided by kMostTicks, rounded up. For example, 25 values give
    // stride 3, with ticks at indices 0,3,...,24, which is 9 ticks.
    const std::size_t stride = (values.size() + kMostTicks - 1) / kMostTicks;
    for (std::size_t i = 0; i < values.size(); i += stride) s += fmt::format("{}{}", i == 0 ? "" : ", ", values[i]);
    return s + ")\n";
}

// The span of a figure's means; a figure that does not vary gets a scale
// around its one value instead of gnuplot's empty one.
std::string ColourScale(const std::vector<Spread>& spreads) {
    // spreads must not be empty. For a flat figure whose means are all 4, the scale becomes
    // [3.5:4.5] with a single tic at 4.
    double low = spreads.front().mean;
    double high = low;
    for (const Spread& sp : spreads) {
        low = std::min(low, sp.mean);
        high = std::max(high, sp.mean);
    }
    if (high > low) return fmt::format("set cbrange [{:.6g}:{:.6g}]\nset cbtics autofreq\n", low, high);
    return fmt::format("set cbrange [{0:.6g}:{1:.6g}]\nset cbtics ({2:.6g})\n", low - 0.5, low + 0.5, low);
}

}  // namespace

std::string SweepPlotScript(const std::filesystem::path& file, const std::string& title, const app::SweepResult& sweep) {
    const std::vector<app::SweepAxis>& axes = sweep.axes;
    const std::vector<std::vector<std::int32_t>>& points = sweep.points;
    const std::vector<app::SweepFigure>& figures = sweep.figures;
    const report::Summary names = report::EmptySummary();
    // Two columns are used once there are two or more figures. For example, 3 figures give 2 rows
    // by 2 columns on a canvas 1800 by 920 (420 * 2 + 80).
    const std::size_t columns = figures.size() > 1 ? 2 : 1;
    const int rows = static_cast<int>((figures.size() + columns - 1) / columns);
    const int width = 900 * static_cast<int>(columns);
    std::string s = GnuplotTerminal(file, width, 420 * rows + 80);
    for (std::size_t f = 0; f < figures.size(); ++f) {
        // Each block $f0, $f1, ... holds one row per point: the setting value or values, then
        // mean, p5, median and p95. With one axis those are columns 1 to 5; with two, the mean is
        // column 3.
        s += fmt::format("$f{} << EOD\n", f);
        for (std::size_t p = 0; p < points.size(); ++p) {
            // Each figure's spreads run parallel to sweep.points, one per point.
            const Spread& sp = figures[f].spreads[p];
            // gnuplot's image style needs a blank line between scan rows. The blank line is
            // inserted whenever the first setting's value changes, which relies on the points
            // being grouped by that value.
            if (axes.size() == 2 && p > 0 && points[p][0] != points[p - 1][0]) s += "\n";
            for (const std::int32_t v : points[p]) s += fmt::format("{} ", v);
            s += fmt::format("{} {} {} {}\n", sp.mean, sp.p5, sp.median, sp.p95);
        }
        s += "EOD\n";
    }
    s += fmt::format("set multiplot layout {},{} title {} font ',12'\n", rows, columns, PlotTitle(title, width, 12));
    s += "set grid lc rgb '#dddddd'\n";
    // With two settings the x axis also gets the half-step margin, so the edge cells of the heat
    // map are not cut off.
    s += ValueAxis("x", axes[0].values, axes.size() == 2);
    if (axes.size() == 2) s += ValueAxis("y", axes[1].values, true);
    for (std::size_t f = 0; f < figures.size(); ++f) {
        // The figure's index points into the summary layout, which supplies its label.
        const std::string label(names[figures[f].index].label);
        s += fmt::format("set title {} font ',12'\n", text::Escape(label, text::EscapeFor::GnuplotString));
        s += fmt::format("set xlabel {}\n", text::Escape(axes[0].key, text::EscapeFor::GnuplotString));
        if (axes.size() == 1) {
            s += "set key top left\nunset ylabel\n";
            // Columns 3 and 5 fill the band between p5 and p95, column 4 draws the median, and
            // column 2 draws the mean.
            s += fmt::format(
                "plot $f{0} using 1:3:5 with filledcurves fc rgb '#aed6f1' fs solid 0.6 title 'p5 to p95', "
                "$f{0} using 1:4 with lines lw 2 lc rgb '#1f618d' title 'median', "
                "$f{0} using 1:2 with linespoints pt 7 ps 0.6 lc rgb '#c0392b' title 'mean'\n",
                f);
        } else {
            s += fmt::format("set ylabel {}\nunset key\nset view map\n", text::Escape(axes[1].key, text::EscapeFor::GnuplotString));
            s += ColourScale(figures[f].spreads);
            // Colours each cell by column 3, which is the mean in rows carrying two setting
            // values.
            s += fmt::format("set cblabel 'mean'\nplot $f{} using 1:2:3 with image\n", f);
            s += "unset view\n";
        }
    }
    s += "unset multiplot\n";
    return s;
}

// The script names the output's target path, and the drawing goes through the same AtomicFile.
void WriteSweepPlot(AtomicFile& output, const std::string& title, const app::SweepResult& sweep) {
    RunGnuplot(SweepPlotScript(output.Target(), title, sweep), output);
}

}  // namespace thornbrake::cli
