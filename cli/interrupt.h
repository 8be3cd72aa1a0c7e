// What thornbrake-sim does when it is interrupted (SIGINT, SIGTERM): helper
// programs still drawing a picture are stopped, the partial output files go,
// an unfinished progress line is ended, one line on the error stream says why
// the command stopped, and the process ends as the signal would have ended it
// (exit status 130 or 143). The one place that handles signals.
#pragma once

namespace thornbrake::cli {

// Installs the handler in this process.
void HandleInterrupts();
// A worker process leaves interrupts to its parent: the parent prints the
// one line and removes the files; the worker just stops.
void LeaveInterruptsToParent();
// Whether a progress line is on the terminal without its line end.
void SetProgressLineOpen(bool open);

// A file being written now, removed on an interrupt. `path` must stay valid
// until ForgetPartialFile(path). Returns false when the table is full (the
// file is then simply not removed).
bool RememberPartialFile(const char* path);
void ForgetPartialFile(const char* path);

// While one lives, a write to a pipe whose reader is gone fails with EPIPE
// instead of ending the process (a helper program that died early).
class BrokenPipesIgnored {
public:
    BrokenPipesIgnored();
    ~BrokenPipesIgnored();
    BrokenPipesIgnored(const BrokenPipesIgnored&) = delete;
    BrokenPipesIgnored& operator=(const BrokenPipesIgnored&) = delete;

private:
    void (*previous_)(int);
};

// A helper program writing one of the partial files (gnuplot): stopped on an
// interrupt before the files are removed, so that it cannot create one
// again. Returns false when the table is full.
bool RememberHelperProcess(int pid);
void ForgetHelperProcess(int pid);

}  // namespace thornbrake::cli
