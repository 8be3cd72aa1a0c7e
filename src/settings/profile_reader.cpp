/*
 * Reads whole-number settings from the text of an INI-style profile. Text that starts with a
 * UTF-16 byte order mark is first narrowed to one byte per code unit. The text is then walked line
 * by line, and each line is classified as a section header or a key line. Names are compared
 * ignoring ASCII case, and only the first section of a matching name and the first matching key
 * inside it count. The raw value found is cut to a fixed width, its quotes are dropped, and it is
 * scanned as a signed 32-bit integer that wraps modulo 2^32.
 */
#include "settings/profile_reader.h"

#include <cstddef>

#include "settings/text_lines.h"

namespace thornbrake {
namespace {

bool IsBlank(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // The byte is compared unsigned, so bytes above 0x7F are never blank; the blanks are 0x09 to
    // 0x0D, the space and 0x1A.
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x1A;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII letters are folded; any byte above 0x7F must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows keeps names and values as C strings: a NUL byte ends them.
std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

bool IsQuoted(std::string_view value) {
    // Both ends must carry the same quote character: "abc" and 'abc' are quoted, while "abc' and a
    // lone " are not and stay as written.
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

// Calls `visit(line)` for every line after a UTF-8 byte order mark; stops
// early when it returns false.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    // Walking starts past a UTF-8 byte order mark; a CR, an LF or a CR LF pair each end a line.
    LineWalker lines(text, LineEnds::CrOrLf, ByteOrderMarkLength(text));
    for (TextLine line; lines.Next(line);) {
        if (!visit(line.text)) return;
    }
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Any byte that is not a letter or digit gets 99, which is at least every base the scan uses
    // (2, 8, 10, 16), so it ends the digits.
    return 99;
}

// The raw value of `key` in `section`, quotes kept; nullopt as for
// FindProfileValue.
std::optional<std::string_view> FindRawValue(std::string_view text, std::string_view section,
                                             std::string_view key) {
    // Once the search moves past the matching section it also stops walking, so After is never
    // seen by a later line.
    enum class Where { Before, Inside, After } where = Where::Before;
    std::optional<std::string_view> found;
    ForEachLine(text, [&](std::string_view raw) {
        const ProfileLine line = ClassifyProfileLine(raw);
        if (line.kind == ProfileLine::Kind::Section) {
            // Only the first section of a name is searched.
            if (where == Where::Inside) {
                where = Where::After;
                // The next header after the matching section ends the search, so a later section
                // of the same name is never read.
                return false;
            }
            if (SameProfileName(line.name, section)) where = Where::Inside;
            return true;
        }
        // Key lines before any matching header, or under other sections, are skipped.
        if (where != Where::Inside || line.kind != ProfileLine::Kind::Key) return true;
        if (!SameProfileName(line.name, key)) return true;
        // The first key of a name wins, with or without a value.
        if (line.hasEquals) found = line.rawValue;
        // The walk stops even when this key has no '=', leaving found empty, so a later duplicate
        // key with a value is never used.
        return false;
    });
    return found;
}

}  // namespace

ProfileLine ClassifyProfileLine(std::string_view raw) {
    ProfileLine line;
    line.text = Trim(raw);
    // A blank line keeps the default kind and an empty name.
    if (line.text.empty()) return line;
    if (line.text.front() == '[') {
        // The last ']' closes the name: "[a]b]" gives the name "a]b". A '[' line with no ']' falls
        // through and is read as a key line.
        const std::size_t close = line.text.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = ProfileLine::Kind::Section;
            // Trimming happens before the cut at NUL, so blanks just before a NUL byte stay in the
            // name.
            line.name = UpToNul(Trim(line.text.substr(1, close - 1)));
            return line;
        }
    }
    line.kind = ProfileLine::Kind::Key;
    const std::size_t equals = line.text.find('=');
    // The first '=' splits the line, so "k=a=b" gives name "k" and value "a=b"; with no '=' the
    // whole line becomes the name.
    line.name = UpToNul(Trim(line.text.substr(0, equals)));
    if (equals != std::string_view::npos) {
        line.hasEquals = true;
        line.rawValue = UpToNul(Trim(line.text.substr(equals + 1)));
    }
    return line;
}

bool SameProfileName(std::string_view a, std::string_view b) {
    // Names of different lengths never match, so only bytes at the same place are compared.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::string_view UnquoteProfileValue(std::string_view rawValue) {
    return IsQuoted(rawValue) ? rawValue.substr(1, rawValue.size() - 2) : rawValue;
}

std::string_view ConvertedProfileValue(std::string_view rawValue) {
    // The Windows reader copies the value into a small buffer, the opening
    // quote included, and drops the quotes afterwards.
    if (IsQuoted(rawValue)) {
        // A quoted value keeps one character fewer than an unquoted one: with a width of N, "123…"
        // keeps N - 1 inner characters. An unmatched quote takes the unquoted branch, and its
        // leading quote then stops the scan with no digits, giving 0.
        return UnquoteProfileValue(rawValue).substr(0, kProfileIntegerMaxChars - 1);
    }
    return rawValue.substr(0, kProfileIntegerMaxChars);
}

ProfileIntegerScan ScanProfileInteger(std::string_view value) {
    ProfileIntegerScan scan;
    std::size_t i = 0;
    // Blanks and control characters before the number are skipped.
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= 0x20) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    int base = 10;
    // Only lower-case prefixes count: "0X1F" is 0.
    if (i + 1 < value.size() && value[i] == '0') {
        const char prefix = value[i + 1];
        if (prefix == 'x') base = 16;
        if (prefix == 'o') base = 8;
        if (prefix == 'b') base = 2;
        if (base != 10) i += 2;
        scan.upperCasePrefix = prefix == 'X' || prefix == 'O' || prefix == 'B';
    }
    // Unsigned arithmetic wraps modulo 2^32, as the Windows reader does; the
    // magnitude is followed only far enough to tell whether it fits.
    std::uint32_t result = 0;
    std::uint64_t magnitude = 0;
    for (; i < value.size(); ++i) {
        const int digit = DigitValue(value[i]);
        // The scan stops at the first digit too large for the base: "0b12" reads 1, and "12abc"
        // reads 12.
        if (digit >= base) break;
        result = result * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        // The magnitude stops growing once it passes 2^40. It then already exceeds every limit,
        // and the last step adds at most 2^40 * 16 + 15, which cannot overflow 64 bits.
        if (magnitude <= (std::uint64_t{1} << 40)) {
            magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        }
        ++scan.digits;
    }
    scan.consumed = i;
    // A negative number may reach 2^31, so "-2147483648" still fits, while a positive one ends at
    // 2^31 - 1.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    scan.fitsInt32 = magnitude <= limit;
    // The negation wraps: "-1" gives 1, then 0xFFFFFFFF, then -1. Likewise "4294967295" reads as
    // -1, with fitsInt32 false.
    if (negative) result = 0u - result;
    scan.value = static_cast<std::int32_t>(result);
    return scan;
}

// Only the value is kept; whether it fit, and how much was read, are dropped.
std::int32_t ParseProfileInteger(std::string_view value) { return ScanProfileInteger(value).value; }

bool IsUtf16Profile(std::string_view text) {
    // Either byte order counts: FF FE is little-endian and FE FF is big-endian.
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

std::string NarrowProfileText(std::string_view text) {
    if (!IsUtf16Profile(text)) return std::string(text);
    const bool bigEndian = text.starts_with("\xFE\xFF");
    std::string narrow;
    narrow.reserve(text.size() / 2);
    // Reading starts past the 2-byte mark, and an odd byte at the end is dropped. A code unit
    // below 0x80 becomes its own byte and any other becomes 0x80, so a non-ASCII name can never
    // match an ASCII one.
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        const unsigned first = static_cast<unsigned char>(text[i]);
        const unsigned second = static_cast<unsigned char>(text[i + 1]);
        const unsigned unit = bigEndian ? (first << 8) | second : (second << 8) | first;
        narrow += unit < 0x80 ? static_cast<char>(unit) : '\x80';
    }
    return narrow;
}

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    const auto raw = FindRawValue(text, section, key);
    if (!raw) return std::nullopt;
    // Unlike ProfileIntFromText, this neither narrows UTF-16 text nor cuts the value's width.
    return UnquoteProfileValue(*raw);
}

std::int32_t ProfileIntFromText(std::string_view text, std::string_view section,
                                std::string_view key, std::int32_t fallback) {
    if (IsUtf16Profile(text)) {
        // Narrowed text holds no 0xFE or 0xFF byte, so it cannot look like UTF-16 again, and the
        // call recurses only once.
        return ProfileIntFromText(NarrowProfileText(text), section, key, fallback);
    }
    const auto raw = FindRawValue(text, section, key);
    if (!raw) return fallback;
    const std::string_view converted = ConvertedProfileValue(*raw);
    // A key whose value is empty, or just "", falls back, while a non-empty value with no digits
    // parses to 0. A key with no '=' has already fallen back above.
    if (converted.empty()) return fallback;
    return ParseProfileInteger(converted);
}

}  // namespace thornbrake
