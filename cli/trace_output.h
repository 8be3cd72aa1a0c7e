// Where `run --trace` sends the calls: a file that appears complete or not at
// all, or, for "-", standard output as the calls come.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "cli/atomic_file.h"
#include "sim/json_lines_writer.h"
#include "sim/trace_sink.h"

namespace thornbrake::cli {

class TraceOutput final : public sim::TraceSink {
public:
    TraceOutput(const std::string& path, std::FILE* out);
    void Write(const sim::CallRecord& record) override { writer_.Write(record); }
    // Finishes the trace; a file is moved into place and named on `err`.
    void Commit(std::FILE* err);

private:
    std::string path_;
    std::optional<AtomicFile> file_;
    std::FILE* out_;
    sim::JsonLinesWriter writer_;
};

}  // namespace thornbrake::cli
