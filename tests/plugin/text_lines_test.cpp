// The one line walker under the settings reader, the settings tools and the
// scenario text check: where each line starts, ends and is followed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "settings/text_lines.h"

namespace thornbrake {
namespace {

// "text@offset>next" for every line.
std::string Walk(std::string_view text, LineEnds ends, std::size_t from = 0) {
    // Each line is written as number:text@offset>next, with a space after it, so "" means no line
    // at all.
    std::string out;
    LineWalker lines(text, ends, from);
    // Next fills line and returns false once the text is used up.
    for (TextLine line; lines.Next(line);) {
        out += std::to_string(line.number) + ":" + std::string(line.text) + "@" +
               std::to_string(line.offset) + ">" + std::to_string(line.next) + " ";
    }
    return out;
}

TEST(LineWalker, SplitsAsEachReaderCountsLines) {
    struct Case {
        const char* what;
        std::string_view text;
        LineEnds ends;
        const char* lines;
    };
    const Case cases[] = {
        {"CR LF is one end, a lone CR another", "a\r\n\rb\n", LineEnds::CrOrLf, "1:a@0>3 2:@3>4 3:b@4>6 "},
        {"LF only keeps CRs in the line", "a\r\n\rb\n", LineEnds::LfOnly, "1:a\r@0>3 2:\rb@3>6 "},
        {"LF CR is two ends", "a\n\rb", LineEnds::CrOrLf, "1:a@0>2 2:@2>3 3:b@3>4 "},
        {"no line end at the end", "a\nb", LineEnds::LfOnly, "1:a@0>2 2:b@2>3 "},
        {"an empty text has no line", "", LineEnds::CrOrLf, ""},
        {"a lone line end is one empty line", "\r\n", LineEnds::CrOrLf, "1:@0>2 "},
    };
    // c.what names the failing case in the message.
    for (const Case& c : cases) EXPECT_EQ(Walk(c.text, c.ends), c.lines) << c.what;
}

// The 3-byte mark only counts at the very start; from the second byte on no mark is seen.
TEST(LineWalker, StartsPastAByteOrderMarkWithTheWholeTextsOffsets) {
    const std::string_view text = "\xEF\xBB\xBF[A]\nk=1";
    EXPECT_EQ(ByteOrderMarkLength(text), 3u);
    EXPECT_EQ(ByteOrderMarkLength(text.substr(1)), 0u);
    // Offsets count from the start of the whole text. "[A]\n" sits at 3 to 6, so the next line
    // starts at 7. "k=1" ends the text at 10.
    EXPECT_EQ(Walk(text, LineEnds::CrOrLf, ByteOrderMarkLength(text)), "1:[A]@3>7 2:k=1@7>10 ");
}

}  // namespace
}  // namespace thornbrake
