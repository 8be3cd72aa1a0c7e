/*
 * Turns settings text into IniLine records: a LineWalker splits it at CR or LF, each raw line is
 * classified by the profile reader's own ClassifyProfileLine, its value is unquoted as the reader
 * does, and the walker's line number and end offset are copied in.
 */
#include "app/settings/ini_lines.h"

#include "settings/text_lines.h"

namespace thornbrake::app {
namespace {

IniLine Classify(std::string_view raw) {
    const ProfileLine classified = ClassifyProfileLine(raw);
    IniLine line;
    line.kind = classified.kind;
    line.text = classified.text;
    line.name = classified.name;
    line.hasEquals = classified.hasEquals;
    line.rawValue = classified.rawValue;
    line.value = UnquoteProfileValue(classified.rawValue);
    return line;
}

}  // namespace

std::vector<IniLine> ScanIniLines(std::string_view text) {
    std::vector<IniLine> lines;
    LineWalker walker(text, LineEnds::CrOrLf, ByteOrderMarkLength(text));
    for (TextLine raw; walker.Next(raw);) {
        IniLine line = Classify(raw.text);
        line.number = raw.number;
        line.endOffset = raw.next;
        lines.push_back(line);
    }
    return lines;
}

bool IsComment(const IniLine& line) {
    return !line.text.empty() && (line.text.front() == ';' || line.text.front() == '#');
}

}  // namespace thornbrake::app
