// A text taken line by line in place: no copy, no allocation. The settings
// reader, the tools that explain a settings file, and the scenario text check
// all walk their texts with it, so they agree on where lines start and end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace thornbrake {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of a UTF-8 byte order mark the text starts with: 3 or 0.
constexpr std::size_t ByteOrderMarkLength(std::string_view text) {
    return text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
}

enum class LineEnds : std::uint8_t {
    // A CR, an LF, or a CR LF pair ends a line. (The Windows profile reader
    // ends a line at each CR and each LF; the empty line it sees between CR
    // and LF holds nothing, so the pair can be taken as one line end.)
    CrOrLf,
    // Only an LF ends a line; a CR before it stays part of the line. This is
    // how the scenario parser numbers lines.
    LfOnly,
};

struct TextLine {
    std::string_view text;  // without its line end
    std::size_t offset;     // of its first byte in the whole text
    std::size_t next;       // just past its line end: where the next line starts
    int number;             // 1-based
};

class LineWalker {
public:
    // Starts at `from` (for example past a byte order mark); offsets stay
    // those of the whole text.
    constexpr LineWalker(std::string_view text, LineEnds ends, std::size_t from = 0)
        : text_(text), ends_(ends), offset_(from) {}

    // The next line; false after the last. A text that ends with a line end
    // has no empty line after it.
    constexpr bool Next(TextLine& line) {
        if (offset_ >= text_.size()) return false;
        const std::size_t end = ends_ == LineEnds::CrOrLf ? text_.find_first_of("\r\n", offset_)
                                                          : text_.find('\n', offset_);
        std::size_t next = text_.size();
        if (end != std::string_view::npos) {
            const bool pair = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
            next = end + (pair ? 2 : 1);
        }
        const std::size_t length = (end == std::string_view::npos ? text_.size() : end) - offset_;
        line = {text_.substr(offset_, length), offset_, next, ++number_};
        offset_ = next;
        return true;
    }

private:
    std::string_view text_;
    LineEnds ends_;
    std::size_t offset_;
    int number_ = 0;
};

}  // namespace thornbrake
