// What the settings checker echoes of a file: never a raw control character,
// never a huge value whole, and a notice when the file is not text at all.
#include <gtest/gtest.h>

#include <string>

#include "sim/text/escape.h"
#include "app/settings/settings_check.h"

namespace thornbrake::app {
namespace {

// Joins every warning as "line: message" on its own line, so one string can be searched and also
// printed when an expectation fails.
std::string AllWarnings(const report::SettingsAsRead& check) {
    std::string text;
    for (const report::SettingsWarning& w : check.warnings) text += std::to_string(w.line) + ": " + w.message + "\n";
    return text;
}

TEST(SettingsMessages, ControlCharactersAreEscaped) {
    // The first value carries an escape sequence that starts with byte 0x1B, and the next key
    // holds byte 0x07. Both may reach the warnings only as \x followed by two uppercase hex
    // digits, with the key shown in quotes.
    const report::SettingsAsRead check = CheckSettings("[BUSH_EFFECT]\nTripChance=1\x1b[2J\nTrip\x07Key=3\n");
    const std::string text = AllWarnings(check);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
    EXPECT_NE(text.find("1\\x1B[2J"), std::string::npos) << text;
    EXPECT_NE(text.find("'Trip\\x07Key'"), std::string::npos) << text;
}

TEST(SettingsMessages, ALongValueOrKeyIsCut) {
    // The value is 65536 sevens plus an x, which makes 65537 bytes, and the second key is 5000
    // K's. Each warning must stay under 400 bytes and state the full length of what it cut.
    const std::string huge(64 * 1024, '7');
    const report::SettingsAsRead check =
        CheckSettings("[BUSH_EFFECT]\nTripChance=" + huge + "x\n" + std::string(5000, 'K') + "=1\n");
    ASSERT_GE(check.warnings.size(), 2u);
    for (const report::SettingsWarning& w : check.warnings) {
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
        const report::SettingsAsRead check = CheckSettings(c.text);
        const bool noticed = !check.warnings.empty() && check.warnings.front().line == 0 &&
                             check.warnings.front().message.rfind("not a text file", 0) == 0;
        EXPECT_EQ(noticed, c.binary) << AllWarnings(check);
    }
}

}  // namespace
}  // namespace thornbrake::app
