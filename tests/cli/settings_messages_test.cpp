// What the settings checker echoes of a file: never a raw control character,
// never a huge value whole, and a notice when the file is not text at all.
#include <gtest/gtest.h>

#include <string>

#include "sim/scenario/quoted_text.h"
#include "tools/settings/settings_check.h"

namespace thornbrake::settings_tools {
namespace {

std::string AllWarnings(const SettingsCheck& check) {
    std::string text;
    for (const SettingsWarning& w : check.warnings) text += std::to_string(w.line) + ": " + w.message + "\n";
    return text;
}

TEST(SettingsMessages, ControlCharactersAreEscaped) {
    const SettingsCheck check = CheckSettings("[BUSH_EFFECT]\nTripChance=1\x1b[2J\nTrip\x07Key=3\n");
    const std::string text = AllWarnings(check);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
    EXPECT_NE(text.find("1\\x1B[2J"), std::string::npos) << text;
    EXPECT_NE(text.find("'Trip\\x07Key'"), std::string::npos) << text;
}

TEST(SettingsMessages, ALongValueOrKeyIsCut) {
    const std::string huge(64 * 1024, '7');
    const SettingsCheck check =
        CheckSettings("[BUSH_EFFECT]\nTripChance=" + huge + "x\n" + std::string(5000, 'K') + "=1\n");
    ASSERT_GE(check.warnings.size(), 2u);
    for (const SettingsWarning& w : check.warnings) {
        EXPECT_LT(w.message.size(), 400u) << w.message.substr(0, 200);
    }
    EXPECT_NE(AllWarnings(check).find("... (65537 bytes)"), std::string::npos);
    EXPECT_NE(AllWarnings(check).find("... (5000 bytes)"), std::string::npos);
}

TEST(SettingsMessages, ABinaryFileGetsANotice) {
    struct Case {
        std::string text;
        bool binary;
    };
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true},
        {"[BUSH_EFFECT]\nTripChance=20\n", false},
        {"\t[BUSH_EFFECT]\r\n\tTripChance=20\r\n", false},
        // The plugin's reader takes UTF-16: its NUL bytes are not binary.
        {std::string("\xFF\xFE[\0B\0]\0\n\0", 10), false},
    };
    for (const Case& c : cases) {
        const SettingsCheck check = CheckSettings(c.text);
        const bool noticed = !check.warnings.empty() && check.warnings.front().line == 0 &&
                             check.warnings.front().message.rfind("not a text file", 0) == 0;
        EXPECT_EQ(noticed, c.binary) << AllWarnings(check);
    }
}

// What a terminal would act on never reaches it: C0 and C1 controls and
// bytes that are not UTF-8 (a lone 0x9B is a control sequence on 8-bit
// terminals) are escaped; text in any script passes as it is.
TEST(SettingsMessages, NamesAreEscapedForTheTerminal) {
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
    for (const Case& c : cases) EXPECT_EQ(scenario::ShownText(c.text), c.shown) << c.shown;
    // A long text is cut between characters, never inside one.
    std::string many;
    for (int i = 0; i < 40; ++i) many += "\xC3\xA9";
    const std::string shown = scenario::ShownText(many);
    EXPECT_EQ(shown.substr(0, shown.find("...")).size() % 2, 0u) << shown;
    EXPECT_NE(shown.find("... (80 bytes)"), std::string::npos) << shown;
    // Whole messages keep their line breaks.
    EXPECT_EQ(scenario::Printable("one\ntwo\x07"), "one\ntwo\\x07");
}

}  // namespace
}  // namespace thornbrake::settings_tools
