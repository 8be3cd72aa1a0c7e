// What the pictures hold, read from the gnuplot scripts: histograms with a
// bar per whole value, room above the tallest and the percentiles marked;
// the run plot's key naming only what the run shows.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/gnuplot.h"
#include "cli/histogram_plot.h"
#include "cli/plot.h"
#include "cli/sweep_plot.h"
#include "cli/tune_plot.h"
#include "sim/scenario/scenario_parser.h"
#include "app/run_scenario.h"
#include "app/settings/settings_choice.h"
#include "settings/setting_lookup.h"

namespace thornbrake::cli {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Histograms, WholeNumbersGetABarPerValue) {
    struct Case {
        std::vector<double> values;
        double low;
        double width;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {{3, 5, 5, 7}, 2.5, 1.0, {1, 0, 2, 0, 1}},
        // A range past 40 values used to fall back to 20 bars.
        {{0, 100}, -0.5, 1.0, [] { std::vector<int> c(101, 0); c.front() = c.back() = 1; return c; }()},
        {{4, 4, 4}, 3.5, 1.0, {3}},
        // Far too many values for a bar each: bars of two values.
        {{0, 799}, -0.5, 2.0, [] { std::vector<int> c(400, 0); c.front() = c.back() = 1; return c; }()},
        {{0.5, 1.5}, 0.5, 0.05, [] { std::vector<int> c(20, 0); c.front() = c.back() = 1; return c; }()},
    };
    for (const Case& c : cases) {
        const Bins bins = BinsOf(c.values);
        EXPECT_DOUBLE_EQ(bins.low, c.low);
        EXPECT_DOUBLE_EQ(bins.width, c.width);
        EXPECT_EQ(bins.counts, c.counts) << c.values.size();
    }
}

TEST(Histograms, RoomAboveTheTallestBarAndThePercentilesMarked) {
    std::vector<double> values(20, 5.0);
    values.push_back(9.0);
    const Histogram histograms[] = {{"trips", values}};
    const std::string script = HistogramScript("h.png", "title", histograms);
    // 20 runs in the tallest bar: the axis goes to 25, not 21.
    EXPECT_NE(script.find("set yrange [0:25]"), std::string::npos) << script;
    EXPECT_EQ(Count(script, "\nset arrow "), 3u);
}

// Marks that fall together share one label instead of being printed over
// each other; whole numbers get ticks on whole numbers only; with B, both
// are drawn on the same bars with each one's median; no figure, a note.
TEST(Histograms, LabelsTicksComparisonsAndNothingToDraw) {
    const Histogram same[] = {{"trips", std::vector<double>(10, 1.0)}};
    const std::string together = HistogramScript("h.png", "t", same);
    EXPECT_EQ(Count(together, "\nset label "), 1u) << together;
    EXPECT_NE(together.find("\"p5, median, p95\""), std::string::npos) << together;
    EXPECT_NE(together.find("set format x '%.0f'"), std::string::npos);

    const Histogram fractions[] = {{"trips per minute", {0.1, 0.25, 0.4, 0.7}}};
    EXPECT_EQ(HistogramScript("h.png", "t", fractions).find("'%.0f'"), std::string::npos);

    const Histogram compared[] = {{"trips", {1, 1, 2}, {3, 4, 4}}};
    const std::string ab = HistogramScript("h.png", "t", compared);
    EXPECT_NE(ab.find("\"median A\""), std::string::npos) << ab;
    EXPECT_NE(ab.find("\"median B\""), std::string::npos) << ab;
    EXPECT_NE(ab.find("using 1:3 with boxes fillstyle empty"), std::string::npos) << ab;
    // Bars 1 to 4: A has two 1s and a 2, B a 3 and two 4s.
    EXPECT_NE(ab.find("1 2 0\n2 1 0\n3 0 1\n4 0 2\n"), std::string::npos) << ab;

    const std::string nothing = HistogramScript("h.png", "t", {});
    EXPECT_NE(nothing.find("No figure varies"), std::string::npos);
    EXPECT_EQ(nothing.find("multiplot"), std::string::npos);
}

// A mark's name shares a label only with names it would overlap: p5 and
// the median a tenth of the axis apart were once merged into one label; and
// a name at an edge of the axis stands on its inner side, not cut off.
TEST(Histograms, MarksShareALabelOnlyWhenTheirNamesWouldOverlap) {
    std::vector<double> values(40, 10.0);
    values.insert(values.end(), 20, 18.0);
    values.insert(values.end(), 40, 100.0);
    const Histogram apart[] = {{"trips", values}};
    const std::string script = HistogramScript("h.png", "t", apart);
    EXPECT_EQ(Count(script, "\nset label "), 3u) << script;
    auto labelOf = [&](const std::string& name) {
        const std::size_t at = script.find("set label", script.find("\"" + name + "\""));
        const std::size_t start = script.rfind('\n', script.find("\"" + name + "\"")) + 1;
        return at == std::string::npos ? std::string() : script.substr(start, script.find('\n', start) - start);
    };
    EXPECT_THAT(labelOf("median"), ::testing::HasSubstr("\"median\" at 18, graph 0.95 center")) << script;
    // p5 and p95 stand close to the edges: their names on the inner side.
    EXPECT_THAT(labelOf("p5"), ::testing::HasSubstr(" left ")) << script;
    EXPECT_THAT(labelOf("p95"), ::testing::HasSubstr(" right ")) << script;
}

// A title too wide for its picture goes on more lines, broken between words.
TEST(PlotTitles, LongLinesAreBrokenBetweenWordsOwnBreaksKept) {
    const std::string title = "Desert walk - 200 runs\nA: " + std::string(60, 'a') + ".ini with the scenario's "
                              "overrides TripChance=15, TripCooldown=2, CactusLethal=1, CactusHealthDamageModifier=3 "
                              "(filled)";
    const std::string shown = PlotTitle(title, 700, 14);
    // 700 pixels at font 14: 75 letters to a line.
    EXPECT_EQ(shown, "\"Desert walk - 200 runs\\012A: " + std::string(60, 'a') +
                         ".ini with\\012the scenario's overrides TripChance=15, TripCooldown=2, CactusLethal=1,\\012"
                         "CactusHealthDamageModifier=3 (filled)\"");
}

app::SweepResult SweepOf(std::vector<app::SweepAxis> axes, const std::vector<double>& means) {
    app::SweepResult sweep;
    sweep.axes = std::move(axes);
    std::vector<std::int32_t> point(sweep.axes.size());
    std::function<void(std::size_t)> add = [&](std::size_t axis) {
        if (axis == sweep.axes.size()) return sweep.points.push_back(point);
        for (const std::int32_t v : sweep.axes[axis].values) {
            point[axis] = v;
            add(axis + 1);
        }
    };
    add(0);
    app::SweepFigure figure;
    for (const double mean : means) figure.spreads.push_back({mean, mean, mean, mean, mean, mean});
    sweep.figures.push_back(figure);
    return sweep;
}

// The axes hold the values swept and nothing beyond: a heat map's cells end
// half a step past the first and last value, ticks stand on the values (a
// switch has no tick at 0.5), a figure that does not vary is coloured around
// its one value, and a single value stands in the middle of its axis.
TEST(SweepPlot, AxesAndColoursHoldTheValuesSwept) {
    const app::SweepResult grid = SweepOf({{"TripChance", {0, 50, 100}}, {"CactusLethal", {0, 1}}}, {0, 0, 0, 0, 0, 0});
    const std::string heat = SweepPlotScript("g.png", "t", grid);
    for (const char* line : {"set xrange [-25:125]\nset xtics (0, 50, 100)\n", "set yrange [-0.5:1.5]\nset ytics (0, 1)\n",
                             "set cbrange [-0.5:0.5]\nset cbtics (0)\n"}) {
        EXPECT_NE(heat.find(line), std::string::npos) << line << "\n" << heat;
    }
    const std::string varied = SweepPlotScript("g.png", "t", SweepOf({{"TripChance", {0, 50, 100}}, {"CactusLethal", {0, 1}}},
                                                                      {0, 1, 2, 3, 4, 9}));
    EXPECT_NE(varied.find("set cbrange [0:9]\nset cbtics autofreq\n"), std::string::npos) << varied;

    const std::string one = SweepPlotScript("o.png", "t", SweepOf({{"TripChance", {5}}}, {4}));
    EXPECT_NE(one.find("set xrange [4:6]\nset xtics (5)\n"), std::string::npos) << one;

    // Many values: every second one ticked.
    std::vector<std::int32_t> many;
    for (int v = 0; v <= 100; v += 5) many.push_back(v);
    const std::string line = SweepPlotScript("l.png", "t", SweepOf({{"TripChance", many}}, std::vector<double>(many.size(), 1.0)));
    EXPECT_NE(line.find("set xrange [0:100]\nset xtics (0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100)\n"), std::string::npos)
        << line;
}

// A tune of TripChance answered at 1, found between 0 and 7.
app::TuneResult TuneOf(std::int32_t high) {
    app::TuneResult r;
    r.scenarioName = "Bush thicket";
    r.question = app::MakeQuestion(*FindSetting("TripChance"), app::ParseTarget("trips_per_minute=0.5"),
                                   std::nullopt, app::TuneRange{0, high});
    r.runs = 10;
    for (const std::int32_t v : {0, 1, 2, 3, 7, 15}) {
        if (v <= high) r.answer.measured.push_back({v, v * 0.5, v * 0.25, v * 0.75});
    }
    r.answer.at = r.answer.measured[1];
    r.answer.method = app::TuneMethod::Bisection;
    r.answer.stretchFrom = 0;
    r.answer.stretchTo = 7;
    return r;
}

// The answer circled where it was measured, the target drawn across; a wide
// range gets a second panel holding only the values near the answer.
TEST(TunePlot, TheAnswerAndTheTargetAreMarked) {
    const std::string wide = TunePlotScript("t.png", TuneOf(202));
    EXPECT_NE(wide.find("$answer << EOD\n1 0.5\nEOD\n"), std::string::npos) << wide;
    EXPECT_EQ(Count(wide, "0.5 with lines dt 2"), 2u) << wide;
    EXPECT_NE(wide.find("set multiplot layout 1,2"), std::string::npos);
    EXPECT_NE(wide.find("$d1 << EOD\n0 0 0 0\n1 0.5 0.25 0.75\n2 1 0.5 1.5\n3 1.5 0.75 2.25\n7 3.5 1.75 5.25\nEOD\n"),
              std::string::npos)
        << wide;
    const std::string narrow = TunePlotScript("t.png", TuneOf(10));
    EXPECT_NE(narrow.find("set multiplot layout 1,1"), std::string::npos);
    EXPECT_EQ(narrow.find("$d1"), std::string::npos);
}

report::RunReport ReportOf(const std::string& scenarioText) {
    static scenario::Scenario s;  // the report points into its scenario
    s = scenario::ParseScenario(scenarioText, "plot.toml");
    return app::RunScenario(s, app::NoSettingsFile(), {.seed = 1, .curves = true});
}

TEST(RunPlot, TheKeyNamesOnlyWhatTheRunShows) {
    const std::string walk = "duration = 4\n[[route]]\nto = [10, 0]\nspeed = 3\n";
    const report::RunReport plain = ReportOf(walk);
    const PlotRun one[] = {{"", &plain}};
    const std::string script = PlotScript("p.png", "t", one);
    EXPECT_EQ(script.find("title 'mission'"), std::string::npos);
    EXPECT_EQ(script.find("title 'riding'"), std::string::npos);

    const report::RunReport busy = ReportOf(walk + "[[mission]]\nfrom = 1\nto = 2\n");
    const PlotRun two[] = {{"", &busy}};
    EXPECT_NE(PlotScript("p.png", "t", two).find("title 'mission'"), std::string::npos);

    // Riding is shaded in the lanes and the horse's panel, and named there,
    // not in the character's key.
    const report::RunReport ride =
        ReportOf("duration = 4\n[[route]]\nmount = true\n[[route]]\nto = [10, 0]\nspeed = 6\n");
    const PlotRun three[] = {{"", &ride}};
    const std::string riding = PlotScript("p.png", "t", three);
    const std::size_t horsePanel = riding.find("set ylabel 'horse health'");
    ASSERT_NE(horsePanel, std::string::npos);
    EXPECT_GT(riding.find("title 'riding'"), horsePanel) << riding;
}

// A death is marked where it happened, in the panel of who died.
TEST(RunPlot, ADeathIsMarkedWhereItHappened) {
    const std::string walk = "duration = 4\n[[route]]\nto = [10, 0]\nspeed = 3\n";
    const report::RunReport alive = ReportOf(walk);
    const PlotRun one[] = {{"", &alive}};
    EXPECT_EQ(PlotScript("p.png", "t", one).find(" died at "), std::string::npos);

    const report::RunReport dead = ReportOf("duration = 4\n[character]\ndeath_at = 1.5\n");
    const PlotRun two[] = {{"", &dead}};
    const std::string script = PlotScript("p.png", "t", two);
    // On the first frame past 1.5 s (frames of 1/30 s).
    EXPECT_NE(script.find("set arrow 20 from 1.533, graph 0 to 1.533, graph 1"), std::string::npos) << script;
    const std::size_t label = script.find("\"died at 1.5 s\"");
    ASSERT_NE(label, std::string::npos) << script;
    EXPECT_LT(label, script.find("set ylabel 'horse health'"));
}

}  // namespace
}  // namespace thornbrake::cli
