/*
 * Escapes text for one of several targets chosen by EscapeFor: terminal output with or without
 * kept newlines, JSON strings, gnuplot strings and shell words. Every entry point goes through
 * Append. Shell words are handled whole; otherwise Append walks the text, hands each ASCII byte to
 * a per-target writer, and checks non-ASCII bytes with Utf8Length, keeping well-formed sequences
 * whole and escaping or replacing the rest. ShownText caps the output at about kLongestShown bytes
 * and notes the full length.
 */
#include "sim/text/escape.h"

#include <cstddef>
#include <cstdint>

namespace thornbrake::text {
namespace {

constexpr std::size_t kLongestShown = 60;
constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

void AppendHex(std::string& out, std::string_view prefix, unsigned value, const char* digits) {
    out += prefix;
    // Example: value 0x1B with kHex appends the digits 1 and B after the prefix.
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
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
    // Lead bytes C0 and C1 could only start overlong two-byte forms, so the range starts at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        // After E0 the second byte must be at least A0, which rules out overlong forms; after ED
        // it must be at most 9F, which rules out the surrogates D800–DFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        // After F0 the second byte must be at least 90, which rules out overlong forms; after F4
        // it must be at most 8F, which keeps code points at or below U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = at(k);
        // Only the second byte has the narrowed range; later bytes may be any continuation byte.
        // Example: E2 82 AC gives code (2 << 6 | 0x02) << 6 | 0x2C = 0x20AC.
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    return length;
}

// One ASCII byte for a terminal.
void TerminalByte(std::string& out, unsigned char c, bool keepNewlines) {
    if (c == '\n' && keepNewlines) {
        out += '\n';
    } else if (c == '\t') {
        out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
        AppendHex(out, "\\x", c, kHex);
    } else {
        out += static_cast<char>(c);
    }
}

// One ASCII byte inside a JSON string, as JSON writers commonly escape it.
void JsonByte(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                AppendHex(out, "\\u00", c, kLowerHex);
            } else {
                out += static_cast<char>(c);
            }
    }
}

void GnuplotByte(std::string& out, unsigned char c) {
    // Control bytes and DEL become a backslash and three octal digits, e.g. ESC (27) as \033.
    if (c < 0x20 || c == 0x7F) {
        out += '\\';
        out += static_cast<char>('0' + ((c >> 6) & 7));
        out += static_cast<char>('0' + ((c >> 3) & 7));
        out += static_cast<char>('0' + (c & 7));
        return;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += static_cast<char>(c);
}

bool PlainForShell(std::string_view text) {
    constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%";
    // Empty text is not plain, so it is written as '' rather than as nothing.
    return !text.empty() && text.find_first_not_of(kPlain) == std::string_view::npos;
}

// Escapes `text` byte by byte until `out` has grown by about `limit`;
// returns how much of `text` was used.
std::size_t Append(std::string& out, std::string_view text, EscapeFor where, std::size_t limit) {
    // Shell words ignore the limit and always consume the whole text.
    if (where == EscapeFor::ShellWord) {
        if (PlainForShell(text)) {
            out += text;
            return text.size();
        }
        out += '\'';
        for (const char c : text) {
            if (c == '\'') {
                // A single quote closes the quoted run, adds an escaped quote and reopens it, so
                // it's becomes 'it'\''s'.
                out += "'\\''";
            } else {
                out += c;
            }
        }
        out += '\'';
        return text.size();
    }
    const bool quoted = where == EscapeFor::JsonString || where == EscapeFor::GnuplotString;
    if (quoted) out += '"';
    // start is taken after the opening quote, so the limit counts only the escaped content.
    const std::size_t start = out.size();
    std::size_t i = 0;
    while (i < text.size() && out.size() - start < limit) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Gnuplot sends every byte, non-ASCII ones included, to GnuplotByte, which copies bytes of
        // 0x80 and above unchanged, so UTF-8 is never checked there.
        if (c < 0x80 || where == EscapeFor::GnuplotString) {
            if (where == EscapeFor::JsonString) {
                JsonByte(out, c);
            } else if (where == EscapeFor::GnuplotString) {
                GnuplotByte(out, c);
            } else {
                TerminalByte(out, c, where == EscapeFor::TerminalLines);
            }
            ++i;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = Utf8Length(text, i, code);
        // An ill-formed byte is consumed alone, so the byte after it gets its own check.
        if (length == 0) {
            if (where == EscapeFor::JsonString) {
                out += kReplacement;
            } else {
                AppendHex(out, "\\x", c, kHex);
            }
            ++i;
        } else if (code >= 0x80 && code <= 0x9F && where != EscapeFor::JsonString) {
            AppendHex(out, "\\u00", code, kHex);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (quoted) out += '"';
    // This returns the bytes consumed, which ShownText compares with the text's size.
    return i;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text, EscapeFor where) {
    Append(out, text, where, std::string::npos);
}

std::string Escape(std::string_view text, EscapeFor where) {
    std::string out;
    Append(out, text, where, std::string::npos);
    return out;
}

std::string ShownText(std::string_view text) {
    std::string out;
    const std::size_t used = Append(out, text, EscapeFor::Terminal, kLongestShown);
    // Example: a 100-byte ASCII text with nothing to escape stops after 60 bytes and gets "...
    // (100 bytes)" appended.
    if (used < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Quoted(std::string_view text) { return "'" + ShownText(text) + "'"; }

std::string Printable(std::string_view text) { return Escape(text, EscapeFor::TerminalLines); }

}  // namespace thornbrake::text
