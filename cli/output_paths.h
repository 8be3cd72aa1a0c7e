// The files a command will write, checked together before any work starts:
// each can be written, a plot has a known format, no two outputs land on one
// file and no output lands on an input, however the paths are spelled (./x
// and x, a link and its target, /dev/stdout and -).
#pragma once

#include <span>
#include <string>

namespace thornbrake::cli {

// "-" as a path: standard output.
inline constexpr const char* kStandardOutput = "-";

struct Output {
    const char* option;        // "--json", for messages
    const std::string* path;   // empty: not asked for
    bool plot = false;         // a .png or .svg drawn by gnuplot
    bool mayBeStandardOutput = false;
};

// A file the command reads, which no output may replace.
struct Input {
    const char* what;  // "the scenario", for messages
    std::string path;  // empty: none
};

// Throws InputError naming the option and the file.
void CheckOutputs(std::span<const Output> outputs, std::span<const Input> inputs = {});

// True for "-", and for any other name of this process's standard output
// (/dev/stdout, /dev/fd/1, the very file it is redirected to).
bool IsStandardOutput(const std::string& path);

// Writes `content` to FILE, or to `out` for "-", and names a written file on
// `err` ("wrote out/run.json").
void WriteOutput(const std::string& path, const std::string& content, std::FILE* out, std::FILE* err);

}  // namespace thornbrake::cli
