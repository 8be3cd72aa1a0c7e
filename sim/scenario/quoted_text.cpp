#include "sim/scenario/quoted_text.h"

#include <cstddef>
#include <cstdint>

namespace thornbrake::scenario {
namespace {

constexpr std::size_t kLongestShown = 60;
constexpr char kHex[] = "0123456789ABCDEF";

void AppendByte(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

// The length of the well-formed UTF-8 sequence at `text[i]`, 0 when there
// is none (a stray continuation byte, an overlong form, a surrogate, a cut
// sequence); `code` is its code point.
std::size_t Utf8Length(std::string_view text, std::size_t i, std::uint32_t& code) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = at(k);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    return length;
}

// `text` with what a terminal would act on escaped: control characters
// (\t, \xHH; \n too unless `keepNewlines`), C1 controls as \u00HH, and
// bytes that are not UTF-8 as \xHH. Stops after about `limit` bytes.
std::string Escaped(std::string_view text, bool keepNewlines, std::size_t limit, std::size_t& used) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < limit) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n' && keepNewlines) {
                out += '\n';
            } else if (c == '\t') {
                out += "\\t";
            } else if (c < 0x20 || c == 0x7F) {
                AppendByte(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = Utf8Length(text, i, code);
        if (length == 0) {
            AppendByte(out, c);
            ++i;
        } else if (code >= 0x80 && code <= 0x9F) {
            out += "\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    used = i;
    return out;
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::size_t used = 0;
    std::string out = Escaped(text, false, kLongestShown, used);
    if (used < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Quoted(std::string_view text) { return "'" + ShownText(text) + "'"; }

std::string Printable(std::string_view text) {
    std::size_t used = 0;
    return Escaped(text, true, std::string::npos, used);
}

}  // namespace thornbrake::scenario
