// The partial files being written now, removed if the process is stopped by
// SIGINT or SIGTERM before they are finished: an interrupted run leaves
// nothing half-written behind. The handler is installed with the first
// registration, unless the program has a handler of its own for the signal;
// such a handler calls RemovePartialFiles() itself.
#pragma once

namespace thornbrake::sim {

// `path` must stay valid until Forget(path). Returns false when the table is
// full (the file is then simply not removed on a signal).
bool RememberPartialFile(const char* path);
void ForgetPartialFile(const char* path);

// A helper program writing one of the partial files (gnuplot): on a signal
// it is stopped before the files are removed, so that it cannot create one
// again. Returns false when the table is full.
bool RememberHelperProcess(int pid);
void ForgetHelperProcess(int pid);

// Async-signal-safe: kills and reaps every helper registered now, then
// unlinks every partial file registered now.
void RemovePartialFiles();

}  // namespace thornbrake::sim
