// The progress of a batch: a bar that fits any terminal, and a line every
// few seconds when the stream is not one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/progress_bar.h"

namespace thornbrake::cli {
namespace {

TEST(ProgressBar, TheLineFitsAnyWidth) {
    struct Case {
        int width;
        std::string line;
    };
    const Case cases[] = {
        {200, "[##########..............................] 10/40 runs"},  // the bar stops growing at 40 cells
        {53, "[##########..............................] 10/40 runs"},
        {30, "[####.............] 10/40 runs"},
        {20, "[#......] 10/40 runs"},
        {17, "10/40 runs"},  // no room for a bar worth drawing
        {6, "10/40 "},
        {0, ""},
    };
    for (const Case& c : cases) {
        const std::string line = ProgressLine(10, 40, c.width);
        EXPECT_EQ(line, c.line) << c.width;
        EXPECT_LE(static_cast<int>(line.size()), c.width) << c.width;
    }
    EXPECT_EQ(ProgressLine(40, 40, 30), "[#################] 40/40 runs");
}

TEST(ProgressBar, NotATerminalGetsALineEveryFewSeconds) {
    std::FILE* log = std::tmpfile();
    auto now = std::chrono::steady_clock::time_point{};
    {
        ProgressBar bar(log, [&] { return now; });
        const std::pair<int, int> shows[] = {{1, 1}, {6, 2}, {7, 3}, {12, 4}, {13, 9}, {30, 10}};
        for (const auto& [second, done] : shows) {
            now = std::chrono::steady_clock::time_point{} + std::chrono::seconds(second);
            bar.Show(done, 10);
        }
    }
    std::rewind(log);
    std::string text;
    for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log)) text += static_cast<char>(c);
    std::fclose(log);
    // At 6 s and 12 s; not at the end, which the command's own output shows.
    EXPECT_EQ(text, "2/10 runs done\n4/10 runs done\n");
}

}  // namespace
}  // namespace thornbrake::cli
