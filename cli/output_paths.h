// The files a command will write, checked together before any work starts:
// each can be written, a plot has a known format, and no two outputs land on
// one file, however the paths are spelled (./x and x, a link and its target).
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

// Throws InputError naming the option and the file.
void CheckOutputs(std::span<const Output> outputs);

// True for "-".
bool IsStandardOutput(const std::string& path);

// Writes `content` to FILE, or to `out` for "-", and names a written file on
// `err` ("wrote out/run.json").
void WriteOutput(const std::string& path, const std::string& content, std::FILE* out, std::FILE* err);

}  // namespace thornbrake::cli
