// Where `run --trace` sends the calls: an output file (which appears complete
// or not at all), or standard output as the calls come. The calls reach it
// from inside the plugin's script, whose frames no exception may cross: a
// failed write, or a trace grown past its limit, is remembered here and
// raised between frames, which ends the run there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/atomic_file.h"
#include "sim/json_lines_writer.h"
#include "sim/scenario/input_limits.h"
#include "sim/trace_sink.h"

namespace thornbrake::cli {

class TraceOutput final : public sim::TraceSink {
public:
    // Into `file`, or onto `out` when `file` is nullptr; `shownName` names it
    // in messages. At most `mostBytes` are written.
    TraceOutput(AtomicFile* file, std::FILE* out, std::string shownName,
                std::uint64_t mostBytes = scenario::kTraceLimit.most);
    // Never throws.
    void Write(const sim::CallRecord& record) override;
    // Throws OutputError when a write failed or the trace reached its limit.
    void ThrowIfFailed() const;
    // Hands over what is buffered; then ThrowIfFailed().
    void Finish();

private:
    void Put(std::string_view text);

    AtomicFile* file_;
    std::FILE* out_;
    std::string name_;
    std::uint64_t mostBytes_;
    std::uint64_t written_ = 0;
    std::string failure_;      // empty: none so far
    bool fileFailed_ = false;            // the file says why when it is finished
    bool standardOutputFailed_ = false;  // ... and standard output when it is flushed
    sim::JsonLinesWriter writer_;
};

}  // namespace thornbrake::cli
