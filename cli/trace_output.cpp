/*
 * Sends a trace writer's text to an atomic file, or to a standard stream when no file is given,
 * and stops at a byte cap. Put is the writer's sink, and once any failure is recorded it drops all
 * further text. Write keeps the first exception the writer throws. Finish flushes the writer only
 * if nothing has failed, then reports any failure through ThrowIfFailed.
 */
#include "cli/trace_output.h"

#include "cli/cli_errors.h"
#include "cli/standard_streams.h"

namespace thornbrake::cli {

TraceOutput::TraceOutput(AtomicFile* file, std::FILE* out, std::string shownName, std::uint64_t mostBytes)
    : file_(file),
      out_(out),
      name_(std::move(shownName)),
      mostBytes_(mostBytes),
      writer_([this](std::string_view text) { Put(text); }) {}

void TraceOutput::Put(std::string_view text) {
    if (!failure_.empty() || fileFailed_ || standardOutputFailed_) return;
    // The cap is checked before anything is written, so a chunk that would cross it is dropped
    // whole and the run is marked stopped.
    if (written_ + text.size() > mostBytes_) {
        scenario::InputLimit limit = scenario::kTraceLimit;
        limit.most = mostBytes_;
        failure_ = name_ + ": the run was stopped: " + scenario::LimitText(limit) + "; trace a shorter scenario";
        return;
    }
    written_ += text.size();
    if (file_ != nullptr) {
        file_->Write(text);
        // The file's own message, with the system's reason, comes when it is finished.
        fileFailed_ = file_->Failed();
        return;
    }
    if (!WriteToStream(out_, text)) {
        // Standard output says why when it is flushed.
        standardOutputFailed_ = true;
    }
}

void TraceOutput::Write(const sim::CallRecord& record) {
    try {
        writer_.Write(record);
    } catch (const std::exception& error) {
        // Only the first failure is kept; later ones would only repeat its cause.
        if (failure_.empty()) failure_ = name_ + ": " + error.what();
    }
}

void TraceOutput::ThrowIfFailed() const {
    // fileFailed_ can only be set when a file was given, so file_ is non-null here.
    if (fileFailed_) file_->Finish();
    if (standardOutputFailed_) FlushStandardOutput(out_);
    if (!failure_.empty()) throw OutputError(failure_);
}

void TraceOutput::Finish() {
    if (failure_.empty() && !fileFailed_ && !standardOutputFailed_) writer_.Flush();
    ThrowIfFailed();
}

}  // namespace thornbrake::cli
