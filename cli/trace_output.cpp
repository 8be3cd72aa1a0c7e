#include "trace_output.h"

#include <stdexcept>

#include "output_paths.h"
#include "terminal_text.h"
#include "sim/call_json.h"

namespace thornbrake::cli {
namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}  // namespace

TraceOutput::TraceOutput(const std::string& path, std::FILE* out) : path_(path), out_(out) {
    if (!IsStandardOutput(path)) file_.emplace(path);
}

void TraceOutput::Write(const sim::CallRecord& record) {
    if (file_) {
        file_->Write(record);
        return;
    }
    sim::AppendJsonLine(buffer_, record);
    if (buffer_.size() >= kBufferBytes) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
            throw std::runtime_error("standard output: writing the trace failed");
        }
        buffer_.clear();
    }
}

void TraceOutput::Commit(std::FILE* err) {
    if (file_) {
        file_->Commit();
        NoteWritten(err, path_);
        return;
    }
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size() || std::fflush(out_) != 0) {
        throw std::runtime_error("standard output: writing the trace failed");
    }
    buffer_.clear();
}

}  // namespace thornbrake::cli
