// The files a command will write, checked and opened together before any
// work starts, and moved into place together at the end: each can be
// written, a plot has a known format, no two outputs land on one file, no
// output lands on an input or on a scenario or settings file of the user's,
// however the paths are spelled (./x and x, a link and its target,
// /dev/stdout and -). Opening every partial file first means that a second
// command writing the same files is refused before either replaces one.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/atomic_file.h"

namespace thornbrake::cli {

// "-" as a path: standard output.
inline constexpr const char* kStandardOutput = "-";

struct Output {
    const char* option;        // "--json", for messages
    const std::string* path;   // empty: not asked for
    bool plot = false;         // a .png or .svg drawn by gnuplot
    bool mayBeStandardOutput = false;
    bool settingsFile = false;  // writes a settings file: may replace one (its command asks for --force)
};

// A file the command reads, which no output may replace.
struct Input {
    const char* what;  // "the scenario", for messages
    std::string path;  // empty: none
};

// True for "-", and for any other name of this process's standard output
// (/dev/stdout, /dev/fd/1, the very file it is redirected to).
bool IsStandardOutput(const std::string& path);

// A settings file written where a file stands is somebody's tuned file: it
// is replaced only with --force. Throws InputError naming `option` otherwise.
void RefuseToReplace(const std::string& option, const std::string& file, bool force);

class OutputFiles {
public:
    // Checks every output (throws InputError naming the option and the file),
    // then opens each file's partial file. Standard output is `out`.
    OutputFiles(std::span<const Output> outputs, std::span<const Input> inputs, std::FILE* out);

    // The open file of the output `path`; nullptr for standard output or an
    // output not asked for.
    AtomicFile* File(const std::string& path);
    // The whole content of the output `path`: its file, or standard output.
    void Write(const std::string& path, std::string_view content);
    // Standard output flushed and checked, every file finished; only when
    // all of that succeeded is each moved into place and named on `err`
    // ("wrote out/run.json"). Throws OutputError for the first failure,
    // replacing nothing.
    void Commit(std::FILE* err);

private:
    std::FILE* out_;
    std::vector<std::pair<std::string, std::unique_ptr<AtomicFile>>> files_;
};

}  // namespace thornbrake::cli
