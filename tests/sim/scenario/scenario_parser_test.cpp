// The scenario reader: what a well-formed file yields, and one case per kind
// of mistake with the position and message a modder sees.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/scenario/input_limits.h"
#include "sim/scenario/scenario_error.h"
#include "sim/scenario/scenario_parser.h"

namespace thornbrake::scenario {
namespace {

// Only 'duration' is required: the 'missing field' case below refuses a text without it, and every
// other field keeps its default.
constexpr char kMinimal[] = "duration = 10\n";

TEST(ScenarioParser, ReadsEveryPartOfAScenario) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "parser_full";
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "my.ini") << "[BUSH_EFFECT]\nTripChance=20\n";
    const Scenario s = ParseScenario(R"(
name = "All parts"
duration = 12.5
frame_time = 0.02
seed = 77
settings = "sub/my.ini"
[overrides]
tripchance = 40
CactusLethal = true
[character]
start = [1, 2, 3]
health = 250
death_at = 11.0
[horse]
start = [5.5, -1]
health = 90
[[route]]
to = [10, 0]
speed = 5.27
pause = 1.5
[[route]]
mount = true
[[route]]
pause = 2
[[route]]
dismount = true
[[plant]]
model = "bush-A-12"
at = [3, 4]
vetoed = true
[[plant]]
model = 0x60A81CC4
at = [0, 0, 1]
[[patch]]
count = 5
plants = ["cactus", "bush-C"]
centre = [0, 0]
radius = 4
[[mission]]
from = 1
to = 2
query = "B"
[[control_off]]
from = 3
to = 4
[reactions]
trip_stun = 0.5
)",
                                     folder / "s.toml");
    EXPECT_EQ(s.name, "All parts");
    EXPECT_EQ(s.duration, 12.5);
    // frame_time is written in seconds and kept in whole microseconds: 0.02 s becomes 20,000.
    EXPECT_EQ(s.frameTimeUs, 20'000);
    EXPECT_EQ(s.seed, 77u);
    EXPECT_EQ(s.settingsFile, folder / "sub" / "my.ini");
    // The reader matches names regardless of case; the canonical name is
    // kept, and true stands for 1.
    ASSERT_EQ(s.overrides.size(), 2u);
    // The order of the two overrides is not checked, so each entry is told apart by its key; any
    // key other than TripChance must then be CactusLethal.
    for (const SettingOverride& entry : s.overrides) {
        if (entry.key == "TripChance") {
            EXPECT_EQ(entry.value, 40);
        } else {
            EXPECT_EQ(entry.key, "CactusLethal");
            EXPECT_EQ(entry.value, 1);
        }
    }
    EXPECT_EQ(s.character.start.z, 3.0);
    EXPECT_EQ(s.character.vitals.health, 250);
    EXPECT_EQ(s.deathAt, 11.0);
    EXPECT_EQ(s.horse.vitals.health, 90);
    // A step's kind follows from the field it sets: 'to' gives Move, 'mount' Mount, 'pause' alone
    // Pause, 'dismount' Dismount. The last step is accepted only because the second one mounted;
    // 'dismount on foot' refuses it otherwise.
    ASSERT_EQ(s.route.size(), 4u);
    EXPECT_EQ(s.route[0].kind, RouteStep::Kind::Move);
    // The game reports single precision; 5.27 must be the very float the
    // plugin compares with.
    EXPECT_EQ(s.route[0].speed, 5.27f);
    // A move step may carry its own 'pause', whereas 'mount' beside 'to' is refused in 'a step
    // doing two things'.
    EXPECT_EQ(s.route[0].pause, 1.5);
    EXPECT_EQ(s.route[1].kind, RouteStep::Kind::Mount);
    EXPECT_EQ(s.route[2].kind, RouteStep::Kind::Pause);
    EXPECT_EQ(s.route[3].kind, RouteStep::Kind::Dismount);
    // A plant's model may be a plant name, which the reader turns into an identifier, or an
    // identifier written in hexadecimal, which is kept as written.
    ASSERT_EQ(s.plants.size(), 2u);
    EXPECT_EQ(s.plants[0].model, 0x1CC908F2u);  // group A lists it at 10 and 12
    EXPECT_TRUE(s.plants[0].vetoed);
    EXPECT_EQ(s.plants[1].model, 0x60A81CC4u);
    ASSERT_EQ(s.patches.size(), 1u);
    // Each group in 'plants' expands to its members: 'cactus' gives cactus-1 to cactus-8 and
    // 'bush-C' gives bush-C-1 to bush-C-5, 13 models. 'count' (5) is how many are placed and is
    // kept apart from this list.
    EXPECT_EQ(s.patches[0].models.size(), 8u + 5u);
    // 'centre' and 'radius' make a circular area; 'min' and 'max' corners are the other way to
    // give one.
    EXPECT_TRUE(s.patches[0].area.circle);
    ASSERT_EQ(s.missions.size(), 1u);
    // query "B" sets queryB alone; the only accepted values are "A", "B" and "both".
    EXPECT_FALSE(s.missions[0].queryA);
    EXPECT_TRUE(s.missions[0].queryB);
    ASSERT_EQ(s.controlOff.size(), 1u);
    EXPECT_EQ(s.reactions.tripStun, 0.5);
}

// The most plants, for as long as the plants allow, is a scenario like any other.
TEST(ScenarioParser, TheLimitsThemselvesAreAccepted) {
    const Scenario s = ParseScenario(
        "duration = 36000\n[[patch]]\ncount = 9999\nplants = \"bush\"\ncentre = [0, 0]\nradius = 9\n"
        "[[plant]]\nmodel = \"cholla\"\nat = [0, 0]\n",
        "most.toml");
    // The patch's 9,999 plants plus the single plant make 10,000, and 36,000 s is exactly 10
    // hours. The case 'game time too long for the plants' refuses one second more with the same
    // count.
    EXPECT_EQ(s.patches.at(0).count + static_cast<int>(s.plants.size()), 10000);
    // The overall ceiling of 100,000 plants passes when paired with an hour of game time.
    EXPECT_NO_THROW(ParseScenario("duration = 3600\n[[patch]]\ncount = 100000\nplants = \"bush\"\n"
                                  "centre = [0, 0]\nradius = 9\n",
                                  "most.toml"));
}

// A file is read up to the scenario file's limit: one at it is read, one past
// it is refused without being read whole.
TEST(ScenarioParser, LoadingAFileStopsAtTheLimit) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "parser_limit";
    std::filesystem::create_directories(folder);
    for (const bool past : {false, true}) {
        const std::filesystem::path file = folder / (past ? "past.toml" : "at.toml");
        std::string text = "duration = 10\n";
        // Trailing spaces keep the text valid TOML, so the two files differ only by one byte over
        // kScenarioFileLimit.most.
        text.resize(kScenarioFileLimit.most + (past ? 1 : 0), ' ');
        // Binary mode keeps the byte count exact; text mode on Windows would write each newline as
        // two bytes.
        std::ofstream(file, std::ios::binary) << text;
        if (!past) {
            EXPECT_EQ(LoadScenario(file).duration, 10.0);
            continue;
        }
        try {
            LoadScenario(file);
            ADD_FAILURE() << "a file past the limit was read";
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.message(), "goes on past 8 MiB; a scenario file is read up to 8 MiB");
        }
    }
}

TEST(ScenarioParser, NoSettingsFileMeansNone) {
    const Scenario s = ParseScenario(kMinimal, "x.toml");
    EXPECT_TRUE(s.settingsFile.empty());
    EXPECT_TRUE(s.overrides.empty());
    // Without frame_time, the frame is 33,333 us.
    EXPECT_EQ(s.frameTimeUs, 33'333);
}

// 'line' and 'column' count from 1 and point where the reader blames the mistake. For example, in
// duration = "long" the column is 12: eight letters, a space, '=', a space, then the opening
// quote. 'what' also names the generated test.
struct BadScenario {
    const char* what;
    const char* text;
    int line;
    int column;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadScenario& c, std::ostream* os) { *os << c.what; }


class ScenarioMistakes : public testing::TestWithParam<BadScenario> {};

// Every case must throw ScenarioError. FAIL stops the test straight away, so an accepted text is
// reported only once and no position is checked. what() must equal the file name passed to
// ParseScenario, then line, column and message, joined by colons.
TEST_P(ScenarioMistakes, NamePositionAndProblem) {
    const BadScenario& c = GetParam();
    try {
        ParseScenario(c.text, "bad.toml");
        FAIL() << "accepted: " << c.what;
    } catch (const ScenarioError& error) {
        EXPECT_EQ(error.message(), c.message) << c.what;
        EXPECT_EQ(error.line(), c.line) << c.what;
        EXPECT_EQ(error.column(), c.column) << c.what;
        EXPECT_EQ(std::string(error.what()),
                  "bad.toml:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": " +
                      c.message);
    }
}

// An unknown name points at column 1 of its key and suggests a near spelling, or else lists the
// known names. A bad value points at the value itself. A step or patch that is wrong as a whole
// points at its [[...]] header. The plant total is blamed on the 'count' that reaches it, even
// when a later [[plant]] tips it over. TOML syntax errors keep toml++'s wording.
const BadScenario kMistakes[] = {
    {"unknown field, near a known one", "duration = 5\nduraton = 5\n", 2, 1,
     "unknown field 'duraton' in the scenario; did you mean 'duration'?"},
    {"unknown field in a route step", "duration = 5\n[[route]]\nto = [1, 0]\nsped = 2\n", 4, 1,
     "unknown field 'sped' in [[route]]; did you mean 'speed'?"},
    {"unknown field, nothing near", "duration = 5\n[horse]\nsaddle = 1\n", 3, 1,
     "unknown field 'saddle' in [horse]; known fields: start, health, max_health, stamina, "
     "max_stamina"},
    {"wrong type", "duration = \"long\"\n", 1, 12, "'duration' must be a number, not a string"},
    {"wrong type in a list element", "duration = 5\n[[plant]]\nmodel = \"cholla\"\nat = [1, \"x\"]\n",
     4, 10, "'at' must be a position [x, y] or [x, y, z] in metres; element 2 is a string"},
    {"out of range", "duration = 5\n[[route]]\nto = [1, 0]\nspeed = -1\n", 4, 9,
     "'speed' must be more than 0 and at most 100 m/s, not -1"},
    {"out of range against another field", "duration = 5\n[character]\nhealth = 400\n", 3, 10,
     "'health' must be at least 1 and at most 300 (max_health), not 400"},
    {"unknown plant name", "duration = 5\n[[plant]]\nmodel = \"cactus-9\"\nat = [0, 0]\n", 3, 9,
     "unknown plant 'cactus-9'; did you mean 'cactus-1'?"},
    {"a group where one plant belongs", "duration = 5\n[[plant]]\nmodel = \"cactus\"\nat = [0, 0]\n", 3, 9,
     "'cactus' names a group of plants, for [[patch]]; a [[plant]] is one of them, such as 'cactus-1'"},
    {"unknown plant group", "duration = 5\n[[patch]]\ncount = 3\nplants = \"shrubbery\"\nmin = [0, "
                            "0]\nmax = [1, 1]\n",
     4, 10,
     "unknown plant 'shrubbery'; plants are cactus-1 to cactus-8, cholla, bush-A-1 to bush-A-51, "
     "bush-B-1 to bush-B-31, bush-C-1 to bush-C-5, bush-D-1 to bush-D-21, bush-E-1 to bush-E-12, "
     "or a model identifier such as 0x60A81CC4, or a group: cactus, bush, bush-A ... bush-E"},
    {"missing field", "seed = 3\n", 1, 1, "missing field 'duration' in the scenario"},
    {"unknown setting", "duration = 5\n[overrides]\nTripChanse = 40\n", 3, 1,
     "unknown setting 'TripChanse' in [overrides]; did you mean 'TripChance'?"},
    {"setting beyond 32 bits", "duration = 5\n[overrides]\nTripChance = 3000000000\n", 3, 14,
     "'TripChance' must fit in 32 bits (-2147483648 to 2147483647), not 3000000000"},
    {"one setting twice, in another case", "duration = 5\n[overrides]\ntripchance = 3\nCactusLethal = 1\nTripChance = 4\n",
     5, 1, "'TripChance' sets the same setting as 'tripchance' on line 3 (setting names match regardless of case); "
           "keep one of them"},
    {"plants over the limit in all, each patch within it",
     "duration = 5\n[[patch]]\ncount = 60000\nplants = \"bush\"\ncentre = [0, 0]\nradius = 9\n"
     "[[patch]]\ncount = 50000\nplants = \"bush\"\ncentre = [0, 0]\nradius = 9\n",
     8, 9, "'count' brings the scenario to 110,000 plants; a scenario holds up to 100,000 plants in all"},
    {"a single plant beside a full patch",
     "duration = 5\n[[patch]]\ncount = 100000\nplants = \"bush\"\ncentre = [0, 0]\nradius = 9\n"
     "[[plant]]\nmodel = \"cholla\"\nat = [0, 0]\n",
     3, 9, "'count' brings the scenario to 100,001 plants; a scenario holds up to 100,000 plants in all"},
    {"game time too long for the plants",
     "duration = 36001\n[[patch]]\ncount = 10000\nplants = \"bush\"\ncentre = [0, 0]\nradius = 9\n", 1, 12,
     "with 10,000 plants a run lasts up to 10 hours of game time, and 'duration' asks for 10 hours 1 second; "
     "shorten it or use fewer plants"},
    {"settings file missing", "duration = 5\nsettings = \"absent.ini\"\n", 2, 12,
     "settings file 'absent.ini' cannot be read (paths are relative to the scenario)"},
    {"a step doing two things", "duration = 5\n[[route]]\nto = [1, 0]\nspeed = 1\nmount = true\n", 2,
     1, "a [[route]] step does one thing: 'to' (with 'speed'), 'pause', 'mount' or 'dismount'"},
    {"dismount on foot", "duration = 5\n[[route]]\ndismount = true\n", 3, 12,
     "the character is not mounted here"},
    {"interval backwards", "duration = 5\n[[mission]]\nfrom = 3\nto = 2\n", 4, 6,
     "'to' must come after 'from'"},
    {"bad mission query", "duration = 5\n[[mission]]\nfrom = 1\nto = 2\nquery = \"C\"\n", 5, 9,
     "'query' must be \"A\", \"B\" or \"both\", not 'C'"},
    {"patch without area", "duration = 5\n[[patch]]\ncount = 3\nplants = \"bush\"\n", 2, 1,
     "a [[patch]] needs an area: either 'min' and 'max' corners, or 'centre' and 'radius'"},
    {"TOML syntax", "duration = 5\n[[route]\n", 2, 9,
     "Error while parsing table header: expected ']', saw '\\n'"},
    {"seed beyond 64 bits", "duration = 5\nseed = 99999999999999999999\n", 2, 28,
     "Error while parsing decimal integer: '99999999999999999999' is out of range: a whole number in a "
     "scenario is from -9223372036854775808 to 9223372036854775807"},
    {"hexadecimal beyond 64 bits", "duration = 5\nseed = 0x1FFFFFFFFFFFFFFFF\n", 2, 27,
     "Error while parsing hexadecimal integer: '0x1FFFFFFFFFFFFFFFF' is out of range: a whole number in a "
     "scenario is from -9223372036854775808 to 9223372036854775807"},
};

// gtest parameter names may hold only letters, digits and underscores, so every other byte becomes
// '_'; "wrong type in a list element" becomes wrong_type_in_a_list_element. The cast to unsigned
// char keeps isalnum defined for bytes above 0x7F. The 'what' texts must stay distinct after this
// mapping, because gtest rejects duplicate names.
std::string CaseName(const testing::TestParamInfo<BadScenario>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(OneCasePerKind, ScenarioMistakes, testing::ValuesIn(kMistakes), CaseName);

}  // namespace
}  // namespace thornbrake::scenario
