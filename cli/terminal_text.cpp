#include "cli/terminal_text.h"

#include "cli/standard_streams.h"
#include "sim/text/escape.h"

namespace thornbrake::cli {

void PrintText(std::FILE* to, std::string_view text) {
    const std::string shown = text::Printable(text);
    WriteToStream(to, shown);
}

void NoteWritten(std::FILE* err, std::string_view path) {
    // What the command printed before comes first, also when both streams
    // go to one file.
    std::fflush(nullptr);
    PrintText(err, "wrote " + text::Escape(path, text::EscapeFor::Terminal) + "\n");
}

}  // namespace thornbrake::cli
