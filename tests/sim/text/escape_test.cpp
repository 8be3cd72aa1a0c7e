// Text from a user's file made safe for where it goes: a terminal, a JSON
// string, a gnuplot string, a shell command line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <string>

#include "sim/text/escape.h"

namespace thornbrake::text {
namespace {

// What a terminal would act on never reaches it: C0 and C1 controls and
// bytes that are not UTF-8 (a lone 0x9B is a control sequence on 8-bit
// terminals) are escaped; text in any script passes as it is.
TEST(Escape, NamesAreEscapedForTheTerminal) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},
        {"a\x1B[31mb\tc\nd", "a\\x1B[31mb\\tc\\x0Ad"},
        {"lone \x9B and \xFF", "lone \\x9B and \\xFF"},
        {"C1 \xC2\x9B", "C1 \\u009B"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"cut \xE2\x9C", "cut \\xE2\\x9C"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
    // A long text is cut between characters, never inside one.
    std::string many;
    for (int i = 0; i < 40; ++i) many += "\xC3\xA9";
    const std::string shown = ShownText(many);
    EXPECT_EQ(shown.substr(0, shown.find("...")).size() % 2, 0u) << shown;
    EXPECT_NE(shown.find("... (80 bytes)"), std::string::npos) << shown;
    // Whole messages keep their line breaks.
    EXPECT_EQ(Printable("one\ntwo\x07"), "one\ntwo\\x07");
}

// Each target's own rules, on the same awkward bytes.
TEST(Escape, EachTargetKeepsTheTextInert) {
    struct Case {
        std::string text;
        EscapeFor where;
        std::string escaped;
    };
    const Case cases[] = {
        {"say \"hi\" \\ \n\t\x01\x7F", EscapeFor::JsonString, "\"say \\\"hi\\\" \\\\ \\n\\t\\u0001\x7F\""},
        {"caf\xC3\xA9", EscapeFor::JsonString, "\"caf\xC3\xA9\""},
        {"bad \xFF byte", EscapeFor::JsonString, "\"bad \xEF\xBF\xBD byte\""},
        {"a \"b\" \\ \nc\x7F", EscapeFor::GnuplotString, "\"a \\\"b\\\" \\\\ \\012c\\177\""},
        {"out/run-1.png", EscapeFor::ShellWord, "out/run-1.png"},
        {"my plot.png", EscapeFor::ShellWord, "'my plot.png'"},
        {"it's", EscapeFor::ShellWord, "'it'\\''s'"},
        {"", EscapeFor::ShellWord, "''"},
    };
    for (const Case& c : cases) EXPECT_EQ(Escape(c.text, c.where), c.escaped) << c.text;
}

// Valid UTF-8 with every control character: a JSON string as a common JSON
// library writes it, so a report reads the same through either.
TEST(Escape, JsonStringsMatchAJsonLibraryOnValidText) {
    std::mt19937 random(7);
    const std::string pieces[] = {"a", "\"", "\\", "\xC3\xA9", "\xE2\x9C\x93", "\xF0\x9F\x8C\xB5", "\x7F", " "};
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int i = 0; i < 12; ++i) {
            if (random() % 3 == 0) {
                text += static_cast<char>(random() % 0x20);
            } else {
                text += pieces[random() % std::size(pieces)];
            }
        }
        EXPECT_EQ(Escape(text, EscapeFor::JsonString), nlohmann::json(text).dump()) << round;
    }
}

}  // namespace
}  // namespace thornbrake::text
