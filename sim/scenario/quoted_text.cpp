#include "sim/scenario/quoted_text.h"

#include <cstddef>

namespace thornbrake::scenario {
namespace {

constexpr std::size_t kLongestShown = 60;

}  // namespace

std::string ShownText(std::string_view text) {
    std::string out;
    std::size_t shown = 0;
    for (; shown < text.size() && out.size() < kLongestShown; ++shown) {
        const auto c = static_cast<unsigned char>(text[shown]);
        if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Quoted(std::string_view text) { return "'" + ShownText(text) + "'"; }

}  // namespace thornbrake::scenario
