/*
 * Draws batch progress to a stream, choosing at construction between a line redrawn in place on a
 * terminal and occasional plain log lines elsewhere. ProgressLine lays out the bar for a given
 * width. Show redraws it, padding over any longer earlier drawing; the destructor blanks the line.
 * SetProgressLineOpen records whether a partial line is on screen.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include <fmt/format.h>

#include "cli/interrupt.h"

namespace thornbrake::cli {
namespace {

constexpr int kWidestBar = 40;

int TerminalWidth(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    // Falls back to 80 columns when the stream is not a terminal or reports no width.
    return 80;
}

}  // namespace

std::string ProgressLine(int done, int total, int width) {
    const std::string counts = fmt::format("{}/{} runs", done, total);
    // The bar needs its brackets, a space and at least a few cells to mean anything.
    const int room = width - static_cast<int>(counts.size()) - 3;
    // Too narrow for a bar: only the counts, cut to width. With width 15 and "12/40 runs", room is
    // 2.
    if (room < 5 || total <= 0) return counts.substr(0, static_cast<std::size_t>(std::max(width, 0)));
    const int cells = std::min(room, kWidestBar);
    // Rounds down in 64-bit math to avoid overflow: 12 of 40 runs in 40 cells fills 12.
    const int filled = static_cast<int>(static_cast<long long>(done) * cells / total);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(cells - filled), '.') + "] " + counts;
}

ProgressBar::ProgressBar(std::FILE* stream, Clock clock)
    : stream_(stream),
      terminal_(::isatty(::fileno(stream)) != 0),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      lastLog_(clock_()) {}

ProgressBar::~ProgressBar() {
    if (terminal_ && drawnWidth_ > 0) {
        std::fprintf(stream_, "\r%*s\r", drawnWidth_, "");
        std::fflush(stream_);
        SetProgressLineOpen(false);
    }
}

void ProgressBar::Show(int done, int total) {
    if (total <= 0) return;
    if (terminal_) {
        // One column short of the edge: a line that fills it wraps on some terminals.
        const std::string line = ProgressLine(done, total, TerminalWidth(stream_) - 1);
        // Trailing spaces cover the rest of a longer line drawn earlier, such as after the
        // terminal narrowed.
        std::fprintf(stream_, "\r%s%*s", line.c_str(), std::max(0, drawnWidth_ - static_cast<int>(line.size())), "");
        drawnWidth_ = std::max(drawnWidth_, static_cast<int>(line.size()));
        std::fflush(stream_);
        SetProgressLineOpen(true);
        return;
    }
    const auto now = clock_();
    // The final count is left out: the batch is over.
    if (now - lastLog_ < kLogInterval || done == total) return;
    lastLog_ = now;
    std::fprintf(stream_, "%d/%d runs done\n", done, total);
    std::fflush(stream_);
}

}  // namespace thornbrake::cli
