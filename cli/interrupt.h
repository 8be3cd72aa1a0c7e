// What thornbrake-sim does when it is interrupted (SIGINT, SIGTERM): the
// partial output files go, an unfinished progress line is ended, one line on
// the error stream says why the command stopped, and the process ends as the
// signal would have ended it (exit status 130 or 143).
#pragma once

namespace thornbrake::cli {

// Installs the handler in this process.
void HandleInterrupts();
// A worker process leaves interrupts to its parent: the parent prints the
// one line and removes the files; the worker just stops.
void LeaveInterruptsToParent();
// Whether a progress line is on the terminal without its line end.
void SetProgressLineOpen(bool open);

}  // namespace thornbrake::cli
