// Streams trace records as JSON Lines to a file, through a buffer, with the
// file appearing complete or not at all (sim/atomic_file.h): a run that
// fails half-way leaves no half-written trace behind.
#pragma once

#include <filesystem>
#include <string>

#include "sim/atomic_file.h"
#include "sim/trace_sink.h"

namespace thornbrake::sim {

class JsonLinesWriter final : public TraceSink {
public:
    // Throws std::runtime_error naming the file when it cannot be created.
    explicit JsonLinesWriter(const std::filesystem::path& path);

    void Write(const CallRecord& record) override;

    // Writes the rest and moves the file into place. Throws
    // std::runtime_error naming the file on any write error.
    void Commit();

private:
    AtomicFile file_;
    std::string buffer_;
};

}  // namespace thornbrake::sim
