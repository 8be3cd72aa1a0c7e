// Progress of a batch of runs on the error stream. On a terminal: one line,
// redrawn in place, as wide as the terminal allows. Elsewhere (a log, a
// pipe): a plain line every few seconds, so a long batch shows it is alive
// without filling the log.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace thornbrake::cli {

// "[####....] 12/40 runs" in at most `width` columns; the bar shrinks first,
// then goes, leaving the counts.
std::string ProgressLine(int done, int total, int width);

class ProgressBar {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The clock is for tests; by default the steady clock.
    explicit ProgressBar(std::FILE* stream, Clock clock = {});
    ~ProgressBar();  // finishes the line
    void Show(int done, int total);

    // How often a line is written when the stream is not a terminal.
    static constexpr std::chrono::seconds kLogInterval{5};

private:
    std::FILE* stream_;
    bool terminal_;
    Clock clock_;
    std::chrono::steady_clock::time_point lastLog_;
    int drawnWidth_ = 0;
};

}  // namespace thornbrake::cli
