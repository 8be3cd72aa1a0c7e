#include "cli/trace_output.h"

#include <stdexcept>

#include "cli/output_paths.h"
#include "cli/terminal_text.h"

namespace thornbrake::cli {

TraceOutput::TraceOutput(const std::string& path, std::FILE* out)
    : path_(path), out_(out), writer_([this](std::string_view text) {
          if (file_) {
              file_->Write(text);
          } else if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
              throw std::runtime_error("standard output: writing the trace failed");
          }
      }) {
    if (!IsStandardOutput(path)) file_.emplace(path);
}

void TraceOutput::Commit(std::FILE* err) {
    writer_.Flush();
    if (file_) {
        file_->Commit();
        NoteWritten(err, path_);
        return;
    }
    if (std::fflush(out_) != 0) throw std::runtime_error("standard output: writing the trace failed");
}

}  // namespace thornbrake::cli
