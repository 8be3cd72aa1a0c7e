// Streams trace records as JSON Lines (sim/call_json.h) through a buffer to
// whatever `out` writes to: a file that appears complete or not at all, a
// standard stream, a pipe. The writer knows nothing of where the bytes go.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "sim/trace_sink.h"

namespace thornbrake::sim {

class JsonLinesWriter final : public TraceSink {
public:
    // Takes the text in chunks of about 64 KiB; throws to report a failed
    // write, which passes through Write() and Flush().
    using Output = std::function<void(std::string_view text)>;

    explicit JsonLinesWriter(Output out);

    void Write(const CallRecord& record) override;
    // Hands over what is buffered.
    void Flush();

private:
    Output out_;
    std::string buffer_;
};

// An Output onto an open stream; a short write throws std::runtime_error
// naming `name`.
JsonLinesWriter::Output WriteTo(std::FILE* stream, std::string name);

}  // namespace thornbrake::sim
