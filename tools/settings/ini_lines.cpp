/*
 * Splits settings text into numbered lines classified by the profile reader's rules. For each line
 * it keeps the raw and unquoted value and the offset where the next line starts.
 */
#include "tools/settings/ini_lines.h"

namespace thornbrake::settings_tools {
namespace {

IniLine Classify(std::string_view raw) {
    const ProfileLine classified = ClassifyProfileLine(raw);
    IniLine line;
    line.kind = classified.kind;
    line.text = classified.text;
    line.name = classified.name;
    line.hasEquals = classified.hasEquals;
    line.rawValue = classified.rawValue;
    // Both forms are kept: rawValue as written, value with the reader's unquoting applied.
    line.value = UnquoteProfileValue(classified.rawValue);
    return line;
}

}  // namespace

std::vector<IniLine> ScanIniLines(std::string_view text) {
    std::vector<IniLine> lines;
    std::size_t offset = 0;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // With a byte order mark, the first line starts at offset 3 and the mark never shows up in a
    // line's text.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) offset = kByteOrderMark.size();
    int number = 0;
    // Empty text gives no lines, and text ending in a line end gives no empty last line.
    while (offset < text.size()) {
        std::size_t end = text.find_first_of("\r\n", offset);
        const std::string_view raw =
            text.substr(offset, end == std::string_view::npos ? std::string_view::npos : end - offset);
        IniLine line = Classify(raw);
        line.number = ++number;
        // The reader sees CR LF as two line ends with an empty line between;
        // people count it as one, and an empty line changes nothing.
        if (end == std::string_view::npos) {
            end = text.size();
        } else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
            end += 2;
        } else {
            end += 1;
        }
        line.endOffset = end;
        lines.push_back(line);
        offset = end;
    }
    return lines;
}

}  // namespace thornbrake::settings_tools
