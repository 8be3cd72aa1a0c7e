#include "terminal_text.h"

#include "sim/scenario/quoted_text.h"

namespace thornbrake::cli {

void PrintText(std::FILE* to, std::string_view text) {
    const std::string shown = scenario::Printable(text);
    std::fwrite(shown.data(), 1, shown.size(), to);
}

void NoteWritten(std::FILE* err, std::string_view path) {
    // What the command printed before comes first, also when both streams
    // go to one file.
    std::fflush(nullptr);
    PrintText(err, "wrote " + std::string(path) + "\n");
}

std::string ShellWord(std::string_view path) {
    constexpr std::string_view kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%";
    if (!path.empty() && path.find_first_not_of(kPlain) == std::string_view::npos) return std::string(path);
    std::string word = "'";
    for (const char c : path) {
        if (c == '\'') {
            word += "'\\''";
        } else {
            word += c;
        }
    }
    return word + "'";
}

}  // namespace thornbrake::cli
