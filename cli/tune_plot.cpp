/*
 * Generates a gnuplot script for a tune result and runs it. The script first defines the data
 * blocks: $d0 covers the whole range, $d1 covers the values near the answer (only when the range
 * is wide), and $answer holds the single answer point. A multiplot of one or two panels follows,
 * each drawn by Panel: the band filled between its low and high ends, the statistic as a line with
 * points, the target as a dashed line and the answer circled. A range wider than kOnePanelSpan
 * gets the second panel and a 1500-pixel width instead of 900. WriteTunePlot passes the script
 * with the output file to RunGnuplot.
 */
#include "cli/tune_plot.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "cli/gnuplot.h"

namespace thornbrake::cli {
namespace {

// A range this wide or narrower fits one panel with a tick at every value.
constexpr std::int64_t kOnePanelSpan = 24;
// Around an answer with no narrow stretch: this many values either side.
constexpr std::int32_t kNearAnswer = 6;

std::string Quoted(const std::string& text) { return text::Escape(text, text::EscapeFor::GnuplotString); }

// Emits one line "value statistic bandLow bandHigh" per measurement with value in [from, to],
// inclusive, keeping the measured order. Panel plots columns 1:3:4 as the band and 1:2 as the
// line.
std::string Points(const std::vector<app::Measured>& measured, std::int64_t from, std::int64_t to) {
    std::string data;
    for (const app::Measured& m : measured) {
        if (m.value >= from && m.value <= to) {
            data += fmt::format("{} {} {} {}\n", m.value, m.statistic, m.bandLow, m.bandHigh);
        }
    }
    return data;
}

// The values near the answer: the stretch it was found in when that is
// narrow, else a few either side; never past the range.
std::pair<std::int64_t, std::int64_t> NearTheAnswer(const app::TuneResult& r) {
    // By default the span is the answer ±kNearAnswer. For example, an answer of 40 gives 34..46.
    const app::TuneAnswer& a = r.answer;
    std::int64_t from = static_cast<std::int64_t>(a.at.value) - kNearAnswer;
    std::int64_t to = static_cast<std::int64_t>(a.at.value) + kNearAnswer;
    const bool stretch = a.method == app::TuneMethod::Bisection || a.method == app::TuneMethod::Scan;
    // A Bisection or Scan stretch no wider than kOnePanelSpan replaces that span, widened to
    // include answer±1. For example, stretch 38..41 with answer 41 gives 38..42.
    if (stretch && static_cast<std::int64_t>(a.stretchTo) - a.stretchFrom <= kOnePanelSpan) {
        from = std::min<std::int64_t>(a.stretchFrom, a.at.value - 1);
        to = std::max<std::int64_t>(a.stretchTo, a.at.value + 1);
    }
    // Clamped to the question's range. For example, an answer of 3 in range 0..100 gives 0..9, not
    // -3..9.
    return {std::max<std::int64_t>(from, r.question.range.low), std::min<std::int64_t>(to, r.question.range.high)};
}

// The corner of a panel where the key hides least: the one with the fewest
// values measured in it (a statistic or an end of its band), a target line
// running through it counting as several. The key is opaque, so what it
// does cover does not show through its words.
std::string KeyCorner(const app::TuneResult& r, std::int64_t from, std::int64_t to) {
    // Starting from the target keeps the target line inside the vertical span the corners are
    // judged on.
    double low = r.question.target;
    double high = r.question.target;
    for (const app::Measured& m : r.answer.measured) {
        if (m.value < from || m.value > to) continue;
        low = std::min({low, m.statistic, m.bandLow});
        high = std::max({high, m.statistic, m.bandHigh});
    }
    // A flat or single-value panel gets a span of 1, so the positions below never divide by zero.
    const double ySpan = high > low ? high - low : 1.0;
    const double xSpan = to > from ? static_cast<double>(to - from) : 1.0;
    struct Corner {
        const char* name;
        bool right;
        bool top;
        int crowd = 0;
    };
    Corner corners[] = {{"top right", true, true}, {"top left", false, true}, {"bottom right", true, false},
                        {"bottom left", false, false}};
    // A corner covers the outer 35% on each axis: a normalised position of 0.65 or more for top or
    // right, 0.35 or less for bottom or left.
    auto inside = [](double at, bool upper) { return upper ? at >= 0.65 : at <= 0.35; };
    for (Corner& c : corners) {
        // A target line in a corner's vertical band adds 3 there, and each statistic or band end
        // inside the corner adds 1.
        if (inside((r.question.target - low) / ySpan, c.top)) c.crowd += 3;
        for (const app::Measured& m : r.answer.measured) {
            if (m.value < from || m.value > to) continue;
            const double x = static_cast<double>(m.value - from) / xSpan;
            if (!inside(x, c.right)) continue;
            for (const double y : {m.statistic, m.bandLow, m.bandHigh}) c.crowd += inside((y - low) / ySpan, c.top);
        }
    }
    // min_element keeps the first of equal crowds, so ties go in the order top right, top left,
    // bottom right, bottom left.
    return std::min_element(std::begin(corners), std::end(corners),
                            [](const Corner& a, const Corner& b) { return a.crowd < b.crowd; })
        ->name;
}

std::string Panel(const app::TuneResult& r, const std::string& title, int block, std::int64_t from, std::int64_t to) {
    const app::TuneQuestion& q = r.question;
    const std::string stat(app::StatisticName(q.statistic));
    const std::string target = q.kind == app::TuneKind::Closest        ? "target " + app::PlainNumber(q.target)
                               : q.kind == app::TuneKind::LargestAtMost ? "at most " + app::PlainNumber(q.target)
                                                                        : "at least " + app::PlainNumber(q.target);
    // When from equals to, the x range is widened by 1 on each side so gnuplot is not given an
    // empty range.
    const double margin = to > from ? 0.0 : 1.0;
    std::string s = fmt::format("set title {} font ',12'\nset key {} opaque\n", Quoted(title), KeyCorner(r, from, to));
    s += fmt::format("set xrange [{}:{}]\n", static_cast<double>(from) - margin, static_cast<double>(to) + margin);
    s += to - from <= kOnePanelSpan ? "set xtics 1\n" : "set xtics autofreq\n";
    // `block` selects $d0 or $d1. The target is drawn as the constant q.target. The band is titled
    // "its range" for a rules figure and "p5 to p95" otherwise.
    s += fmt::format(
        "plot $d{0} using 1:3:4 with filledcurves fc rgb '#aed6f1' fs solid 0.6 title {1}, "
        "$d{0} using 1:2 with linespoints pt 7 ps 0.7 lc rgb '#c0392b' title {2}, "
        "{3} with lines dt 2 lw 1.5 lc rgb '#555555' title {4}, "
        "$answer using 1:2 with points pt 6 ps 3 lw 2 lc rgb '#117a65' title {5}\n",
        block, Quoted(q.figure.FromRules() ? "its range" : "p5 to p95"), Quoted(stat), q.target, Quoted(target),
        Quoted(fmt::format("{}={}", q.setting->key, r.answer.at.value)));
    return s;
}

}  // namespace

std::string TunePlotScript(const std::filesystem::path& file, const app::TuneResult& r) {
    const app::TuneQuestion& q = r.question;
    // The subtraction is done in 64 bits so that a range spanning most of int32 cannot overflow.
    const bool twoPanels = static_cast<std::int64_t>(q.range.high) - q.range.low > kOnePanelSpan;
    const int width = twoPanels ? 1500 : 900;
    std::string s = GnuplotTerminal(file, width, 560);
    s += "$d0 << EOD\n" + Points(r.answer.measured, q.range.low, q.range.high) + "EOD\n";
    const auto [from, to] = NearTheAnswer(r);
    if (twoPanels) s += "$d1 << EOD\n" + Points(r.answer.measured, from, to) + "EOD\n";
    s += fmt::format("$answer << EOD\n{} {}\nEOD\n", r.answer.at.value, r.answer.at.statistic);
    // A three-line title: the scenario with key=answer, the question, and the settings source.
    // PlotTitle is given the width and a font size of 12 to lay it out.
    const std::string title = fmt::format("{} - {}={}\n{}\nsettings: {}", r.scenarioName, q.setting->key,
                                          r.answer.at.value, app::QuestionText(r), r.settings.source);
    s += fmt::format("set multiplot layout 1,{} title {} font ',12'\n", twoPanels ? 2 : 1, PlotTitle(title, width, 12));
    s += "set grid lc rgb '#dddddd'\nunset ylabel\n";
    s += fmt::format("set xlabel {}\n", Quoted(q.setting->key));
    // A single panel is titled with the figure's words. With two panels, the first shows the whole
    // range and the second zooms in.
    s += Panel(r, twoPanels ? "every value tried" : app::FigureWords(q.figure), 0, q.range.low, q.range.high);
    if (twoPanels) s += Panel(r, "near the answer", 1, from, to);
    return s + "unset multiplot\n";
}

void WriteTunePlot(AtomicFile& output, const app::TuneResult& result) {
    RunGnuplot(TunePlotScript(output.Target(), result), output);
}

}  // namespace thornbrake::cli
