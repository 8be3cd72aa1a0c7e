#include "sim/json_lines_writer.h"

#include "sim/call_json.h"

namespace thornbrake::sim {
namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}  // namespace

JsonLinesWriter::JsonLinesWriter(const std::filesystem::path& path) : file_(path) {
    buffer_.reserve(kBufferBytes + 512);
}

void JsonLinesWriter::Write(const CallRecord& record) {
    AppendJsonLine(buffer_, record);
    if (buffer_.size() >= kBufferBytes) {
        file_.Write(buffer_);
        buffer_.clear();
    }
}

void JsonLinesWriter::Commit() {
    file_.Write(buffer_);
    buffer_.clear();
    file_.Commit();
}

}  // namespace thornbrake::sim
