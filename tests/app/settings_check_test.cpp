// check-settings: the warnings a modder gets for each kind of mistake, and
// that the line it names is the one the plugin's reader really uses.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "settings/profile_reader.h"
#include "app/settings/default_settings_file.h"
#include "app/settings/ini_lines.h"
#include "app/settings/settings_check.h"

namespace thornbrake::app {
namespace {

// One expected warning: the line it must name, and a phrase its message must contain.
struct ExpectedWarning {
    int line;
    const char* phrase;
};

// A named settings text and every warning it must raise, in order.
struct WarningCase {
    const char* what;
    const char* text;
    std::vector<ExpectedWarning> warnings;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.what; }


// Runs one test per entry of kWarningCases.
class SettingsWarnings : public testing::TestWithParam<WarningCase> {};

// The number of warnings must match exactly. Each one, in order, must name the expected line and
// contain the expected phrase.
TEST_P(SettingsWarnings, WarnsOnceAtTheRightLine) {
    const WarningCase& c = GetParam();
    const report::SettingsAsRead check = CheckSettings(c.text);
    // The immediately invoked lambda lists every warning with its line, so a count mismatch shows
    // what was actually raised.
    ASSERT_EQ(check.warnings.size(), c.warnings.size()) << c.what << "\n" << [&] {
        std::string all;
        for (const auto& w : check.warnings) all += std::to_string(w.line) + ": " + w.message + "\n";
        return all;
    }();
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
        EXPECT_EQ(check.warnings[i].line, c.warnings[i].line) << c.what;
        EXPECT_NE(check.warnings[i].message.find(c.warnings[i].phrase), std::string::npos)
            << c.what << ": " << check.warnings[i].message;
    }
}

// A misspelled section warns twice: once for the header, and once for the key it hides. Section
// names match regardless of case, so [bush_effect] repeats [BUSH_EFFECT]. Number reading stops at
// the first character it cannot use. 4294967297 is 2^32 + 1, so it wraps to 1. A lower-case 0x1
// reads quietly as hex, while 0X1F reads as 0. The amounts named in the effect warnings are the
// scaled ones: 5 * 45 = 225, and 90 + 90 + 8 = 188.
const WarningCase kWarningCases[] = {
    {"a clean file", "[BUSH_EFFECT]\nTripChance=20\n; a comment\n# another\n", {}},
    {"unknown section", "[BUSH_EFECT]\nTripChance=20\n",
     {{1, "unknown section [BUSH_EFECT]; did you mean [BUSH_EFFECT]?"},
      {2, "'TripChance' is read only from [BUSH_EFFECT]; under [BUSH_EFECT] it is ignored and "
          "the default 15 applies"}}},
    {"unknown key", "[BUSH_EFFECT]\nTripChanse=20\n",
     {{2, "unknown key 'TripChanse' in [BUSH_EFFECT] is never read; did you mean 'TripChance'?"}}},
    {"unknown key, nothing near it", "[MISC]\nzzzzzzzzzzzzzzzzzzzz=1\n",
     {{2, "unknown key 'zzzzzzzzzzzzzzzzzzzz' in [MISC] is never read"}}},
    {"key in the wrong section, also set rightly", "[MISC]\nTripChance=20\n[BUSH_EFFECT]\nTripChance=5\n",
     {{2, "under [MISC] it is ignored (line 4 applies)"}}},
    {"key before any section", "TripChance=20\n[BUSH_EFFECT]\n",
     {{1, "stands before any section and is never read; it belongs under [BUSH_EFFECT]"}}},
    {"trailing letters", "[BUSH_EFFECT]\nTripChance=12abc\n", {{2, "reads as 12: reading stops at 'abc'"}}},
    {"a fraction", "[BUSH_EFFECT]\nTripChance=20.5\n", {{2, "reads as 20: reading stops at '.5'"}}},
    {"an inline comment", "[BUSH_EFFECT]\nTripChance=20 ; twenty\n", {{2, "reads as 20: reading stops at ' ; twenty'"}}},
    {"a word", "[MISC]\nToggleBushInMission=yes\n", {{2, "'yes' is not a number; it reads as 0"}}},
    {"quoted", "[BUSH_EFFECT]\nTripChance=\"20\"\n", {{2, "quotes are removed and it reads as 20"}}},
    {"empty", "[BUSH_EFFECT]\nTripChance=\n", {{2, "is empty; the default 15 applies"}}},
    {"no '='", "[BUSH_EFFECT]\nTripChance\n", {{2, "has no '=' and no value; the default 15 applies"}}},
    {"beyond 32 bits", "[BUSH_EFFECT]\nTripCooldown=4294967297\n", {{2, "wraps around to 1"}}},
    {"an upper-case hex prefix", "[BUSH_EFFECT]\nTripCooldown=0X1F\n",
     {{2, "reads as 0: reading stops at 'X1F' (only a lower-case 0x"}}},
    {"too long to be read whole", "[BUSH_EFFECT]\nTripCooldown=000000000000000000000000000000025\n",
     {{2, "only its first 29 characters are read, giving 0"}}},
    {"repeated key: the first wins", "[BUSH_EFFECT]\nTripChance=20\nTripChance=30\n",
     {{3, "appears again (first at line 2); the first one wins"}}},
    {"repeated section", "[MISC]\n[BUSH_EFFECT]\nTripChance=20\n[bush_effect]\nTripCooldown=1\n",
     {{4, "section [bush_effect] appears again (first at line 2)"}}},
    {"negative modifier: the game's business", "[HORSE_CACTUS_EFFECT]\nCactusHorseHealthDamageModifier=-1\n",
     {{2, "is negative (-1): the plugin passes negative amounts to the game as they are; what the game makes "
          "of them is its own"}}},
    {"one hit can kill", "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=5\n",
     {{2, "one hit can cost up to 225 health, so a cactus can kill although CactusLethal is off"}}},
    {"a cactus and a cholla at once can kill", "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=2\n",
     {{2, "a cactus and a cholla touched at the same moment can cost up to 188 health"}}},
    {"lethal on: nothing to warn of", "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=5\nCactusLethal=1\n", {}},
    {"one hit can kill the horse", "[HORSE_CACTUS_EFFECT]\nCactusHorseHealthDamageModifier=4\n",
     {{2, "one hit can cost the horse up to 85 health, so a cactus can kill it although CactusHorseLethal is off"}}},
    {"a lingering effect of days", "[PLAYER_CACTUS_EFFECT]\nCactusChollaEffectDuration=1000000\n",
     {{2, "the lingering effect lasts at least 5.8 days"}}},
    {"a cool-down of days", "[BUSH_EFFECT]\nTripCooldown=1000000\n",
     {{2, "after each trip no plant does anything for 11.6 days"}}},
    {"some bushes never trip", "[BUSH_EFFECT]\nTripChance=3\n", {{2, "21 kinds of bush never trip at a run"}}},
    {"no bush trips at a run", "[BUSH_EFFECT]\nTripChance=1\n",
     {{2, "no bush trips at a run, 5 kinds of bush never trip at a run and 21 kinds"}}},
    {"no lingering", "[PLAYER_CACTUS_EFFECT]\nCactusChollaEffectDuration=0\n",
     {{2, "disables the lingering cholla effect"}}},
    {"no cool-down", "[BUSH_EFFECT]\nTripCooldown=-2\n", {{2, "no cool-down after a trip"}}},
    {"never trips", "[BUSH_EFFECT]\nTripChance=0\n", {{2, "bushes never trip"}}},
    {"every draw trips when exhausted", "[BUSH_EFFECT]\nTripChance=100\n",
     {{2, "every draw trips walking exhausted (stamina 10 or less); 99 % at a run, 65 % at a run through 5 kinds"}}},
    {"every draw trips at a run", "[BUSH_EFFECT]\nTripChance=101\n", {{2, "every draw trips at a run and walking"}}},
    {"ordinary edge values stay quiet",
     "[BUSH_EFFECT]\nTripChance=49\nTripCooldown=58\n[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=0\n"
     "CactusChollaEffectDuration=1\nCactusLethal=0x1\n",
     {}},
};

// Names each instance by its index, since the case descriptions contain spaces and punctuation
// that gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(OnePerKind, SettingsWarnings, testing::ValuesIn(kWarningCases),
                         [](const testing::TestParamInfo<WarningCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// The line a reading names must hold the value the plugin reads, in files
// laid out the awkward ways the reader allows.
TEST(SettingsCheck, NamedLineHoldsTheValueTheReaderReads) {
    // Layouts the reader accepts: CR-only line ends, a byte-order mark with CRLF, padded
    // lower-case names and single quotes, an unclosed header, a key with no '=', a header with an
    // extra bracket, a repeated section, a long zero-padded quoted number, and a control byte
    // before a value.
    const char* files[] = {
        "[BUSH_EFFECT]\rTripChance=3\r[MISC]\rToggleBushInMission=2\r",
        "\xEF\xBB\xBF\r\n[ bush_effect ]\r\n  tripchance  =  '7'  \r\n",
        "[BUSH_EFFECT\nTripChance=1\n[BUSH_EFFECT]\nTripChance=4\nTripChance=5\n",
        "[PLAYER_CACTUS_EFFECT]\nCactusLethal\nCactusLethal=1\n[BUSH_EFFECT]]\nTripCooldown=-1\n",
        "[MISC]\n[BUSH_EFFECT]\n[BUSH_EFFECT]\nTripChance=9\n",
        "[BUSH_EFFECT]\nTripChance=\"0000000000000000000000000012\"\nTripCooldown=  \x01-3\n",
    };
    for (const std::string_view text : files) {
        const report::SettingsAsRead check = CheckSettings(text);
        const auto lines = ScanIniLines(text);
        for (const SettingReading& reading : check.readings) {
            // Every reading must equal what ProfileIntFromText returns for the same section, key
            // and fallback.
            EXPECT_EQ(reading.value,
                      ProfileIntFromText(text, reading.setting->section, reading.setting->key, reading.setting->fallback));
            if (reading.line == 0) {
                EXPECT_EQ(reading.value, reading.setting->fallback) << reading.setting->key << " in " << text;
                continue;
            }
            // Reading lines are 1-based. at() throws if a reading names a line past the end, which
            // fails the test.
            const IniLine& line = lines.at(static_cast<std::size_t>(reading.line - 1));
            // Parsing the named line's own value again must give the same number, so the line
            // named is the one the value came from.
            EXPECT_EQ(ParseProfileInteger(line.value), reading.value) << reading.setting->key << " in " << text;
        }
    }
}

// A NUL ends a name or a value, and a UTF-16 file is read through its 8-bit
// form; the checker must see what the reader sees.
TEST(SettingsCheck, FollowsTheReaderThroughNulAndUtf16) {
    using namespace std::string_literals;
    const std::string nul = "[BUSH_EFFECT]\nTripChance=2\0" "5\nTripCooldown\0x=7\n"s;
    const report::SettingsAsRead checked = CheckSettings(nul);
    // Readings are addressed by position in the fixed list of settings.
    EXPECT_EQ(checked.readings[9].value, 2);
    EXPECT_EQ(checked.readings[9].line, 2);
    EXPECT_EQ(checked.readings[10].value, 7);
    EXPECT_EQ(checked.readings[10].line, 3);

    // A UTF-16LE form: the FF FE mark, then each byte of the text followed by a zero byte.
    std::string utf16 = "\xFF\xFE"s;
    for (const char c : "[BUSH_EFFECT]\r\nTripChance=40\r\n[M\xC9SC]\r\nToggleBushInMission=1\r\n"s) {
        utf16 += c;
        utf16 += '\0';
    }
    const report::SettingsAsRead wide = CheckSettings(utf16);
    EXPECT_EQ(wide.readings[9].value, 40);
    EXPECT_EQ(wide.readings[9].line, 2);
    EXPECT_EQ(wide.readings[12].line, 0);  // the section name holds a non-ASCII letter
    ASSERT_FALSE(wide.warnings.empty());
    EXPECT_NE(wide.warnings[0].message.find("unknown section"), std::string::npos);
}

// The generated default file raises no warnings. Each of the 13 settings is written on a line of
// its own, carrying its fallback value.
TEST(SettingsCheck, DefaultFileIsCleanAndSetsEveryDefault) {
    const report::SettingsAsRead check = CheckSettings(DefaultSettingsFile());
    EXPECT_TRUE(check.warnings.empty());
    ASSERT_EQ(check.readings.size(), 13u);
    for (const SettingReading& reading : check.readings) {
        EXPECT_NE(reading.line, 0) << reading.setting->key << " is not written out";
        EXPECT_EQ(reading.value, reading.setting->fallback) << reading.setting->key;
    }
}

}  // namespace
}  // namespace thornbrake::app
