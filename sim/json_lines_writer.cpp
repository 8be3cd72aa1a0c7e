/*
 * Appends each record's JSON line to one string and hands the whole string to the output once it
 * reaches 64 KiB, so the output sees a few large writes instead of one per record.
 */
#include "sim/json_lines_writer.h"

#include <stdexcept>

#include "sim/call_json.h"

namespace thornbrake::sim {
namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}  // namespace

JsonLinesWriter::JsonLinesWriter(Output out) : out_(std::move(out)) { buffer_.reserve(kBufferBytes + 512); }

void JsonLinesWriter::Write(const CallRecord& record) {
    AppendJsonLine(buffer_, record);
    if (buffer_.size() >= kBufferBytes) Flush();
}

void JsonLinesWriter::Flush() {
    if (buffer_.empty()) return;
    out_(buffer_);
    // Cleared only after out_ returns, so an output that throws leaves the text still buffered.
    buffer_.clear();
}

JsonLinesWriter::Output WriteTo(std::FILE* stream, std::string name) {
    return [stream, name = std::move(name)](std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
            throw std::runtime_error(name + ": writing failed");
        }
    };
}

}  // namespace thornbrake::sim
