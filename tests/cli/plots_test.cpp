// What the pictures hold, read from the gnuplot scripts: histograms with a
// bar per whole value, room above the tallest and the percentiles marked;
// the run plot's key naming only what the run shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/histogram_plot.h"
#include "cli/plot.h"
#include "sim/scenario/scenario_parser.h"
#include "app/run_scenario.h"
#include "app/settings/settings_choice.h"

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

}  // namespace
}  // namespace thornbrake::cli
