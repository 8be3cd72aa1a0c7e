// Standard output as an output like any other: a write that fails (a full
// disk, a closed stream, a reader that went away) is noticed and reported,
// never taken for success.
#pragma once

#include <cstdio>
#include <string_view>

namespace thornbrake::cli {

// A standard stream the process was started without (`>&-`) gets a
// placeholder that refuses every write, so that no file this process opens
// takes its number and receives what was meant for the stream. Call first
// thing in main().
void OccupyClosedStandardStreams();

// fwrite, remembering why a write to standard output failed for
// FlushStandardOutput to say. Returns whether all of `text` was taken.
bool WriteToStream(std::FILE* stream, std::string_view text);

// Hands what `out` holds to the system. Throws OutputError ("standard
// output: No space left on device") when that or any earlier write to it
// failed.
void FlushStandardOutput(std::FILE* out);

// The exit code a command ends with once standard output is flushed: 2,
// with the reason on standard error, when what it printed could not all be
// written.
int FlushedExit(int code);

}  // namespace thornbrake::cli
