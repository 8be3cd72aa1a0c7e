// thornbrake-sim check-settings, end to end: exit codes and the default file.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

TEST(CheckSettingsCommand, ExitCodesFollowWarningsAndStrictness) {
    const auto folder = ScratchFolder("check_codes");
    WriteFile(folder / "clean.ini", "[BUSH_EFFECT]\nTripChance=20\n");
    // The value carries trailing text yet still reads as 20, which produces a warning rather than
    // a failure.
    WriteFile(folder / "odd.ini", "[BUSH_EFFECT]\nTripChance=20 percent\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Warnings alone keep exit 0 and turn into exit 1 only with --strict; a missing file, or no
    // file at all, gives 2.
    const Case cases[] = {
        {{"check-settings", "clean.ini"}, 0},
        {{"check-settings", "--strict", "clean.ini"}, 0},
        {{"check-settings", "odd.ini"}, 0},
        {{"check-settings", "--strict", "odd.ini"}, 1},
        {{"check-settings", "missing.ini"}, 2},
        {{"check-settings"}, 2},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, folder);
        // For the case with no file, args.back() is the command name itself.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << "\n" << run.out << run.err;
    }
    const ToolRun odd = RunTool({"check-settings", "odd.ini"}, folder);
    EXPECT_NE(odd.out.find("odd.ini:2: warning: 'TripChance' = '20 percent' reads as 20"), std::string::npos)
        << odd.out;
    // A row of the value table: the key padded to a column, the value read, and the line it came
    // from.
    EXPECT_NE(odd.out.find("TripChance                                  20   line 2"), std::string::npos) << odd.out;
}

TEST(CheckSettingsCommand, WritesADefaultFileThatChecksClean) {
    const auto folder = ScratchFolder("check_default");
    const ToolRun write = RunTool({"check-settings", "--write-default", "Thornbrake.ini"}, folder);
    ASSERT_EQ(write.exitCode, 0) << write.err;
    // The folder held nothing before, so this proves only the default file was written.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Thornbrake.ini"});
    const ToolRun check = RunTool({"check-settings", "--strict", "Thornbrake.ini"}, folder);
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_NE(check.out.find("No warnings."), std::string::npos);
    // A row marked default would mean a key the written file omitted.
    EXPECT_EQ(check.out.find("default\n"), std::string::npos) << "every key should come from a line";

    // A bad input file leaves the default file unwritten.
    const ToolRun bad = RunTool({"check-settings", "absent.ini", "--write-default", "fresh.ini"}, folder);
    // The missing input makes the command fail with 2 before writing anything.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Thornbrake.ini"});
}

// A file that is not text draws a warning from nearly every line: the notice
// and the first ten are shown, the rest counted, and the total is the same.
TEST(CheckSettingsCommand, AFileThatIsNotTextShowsTheFirstWarningsAndCountsTheRest) {
    const auto folder = ScratchFolder("check_binary");
    std::string binary;
    // Fifty lines, each starting with two control bytes, so the file counts as not text and nearly
    // every line draws a warning.
    for (int line = 0; line < 50; ++line) binary += std::string("\x01\x02junk", 6) + std::to_string(line) + "\n";
    WriteFile(folder / "bin.ini", binary);
    const ToolRun run = RunTool({"check-settings", "bin.ini"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("bin.ini: warning: not a text file"), std::string::npos) << run.out;
    std::size_t lineWarnings = 0;
    // Each match of "bin.ini:" is checked at offset 8, just past the colon; only per-line warnings
    // such as "bin.ini:3:" have a digit there, while the notice and the summary have a space.
    for (std::size_t at = run.out.find("bin.ini:"); at != std::string::npos; at = run.out.find("bin.ini:", at + 1)) {
        lineWarnings += std::isdigit(static_cast<unsigned char>(run.out[at + 8])) != 0;
    }
    // Nine line warnings plus the notice make the ten shown; 50 line warnings plus the notice make
    // 51, and 51 minus 10 shown leaves the 41 counted.
    EXPECT_EQ(lineWarnings, 9u) << run.out;
    EXPECT_NE(run.out.find("bin.ini: ... and 41 more warnings about its other lines\n51 warnings."),
              std::string::npos)
        << run.out;
}

// What a settings file does, told beside the defaults: in the text, and in
// --json as [low, high] per reaction; a hit that can kill although the lethal
// switch is off is a warning, and --strict fails on it.
TEST(CheckSettingsCommand, SaysWhatTheSettingsDoAndWarnsWhenACactusCanKill) {
    const auto folder = ScratchFolder("check_effects");
    WriteFile(folder / "empty.ini", "");
    // Setting the player modifier to 5 scales the default 30-45 health to 150-225, which can kill.
    WriteFile(folder / "strong.ini",
              "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=5\n[HORSE_CACTUS_EFFECT]\n"
              "CactusHorseHealthDamageModifier=3\n");
    const struct Case {
        const char* file;
        int strictExit;
        const char* cactusText;
        nlohmann::json cactusHealth;
        nlohmann::json horseHealth;
        bool canKill;
    } cases[] = {
        {"empty.ini", 0, "    A cactus at a walk or run: 30-45 health, 16-23 stamina, 11-18 dead-eye.", {30, 45},
         {13, 21}, false},
        {"strong.ini", 1, "  * A cactus at a walk or run: 150-225 health", {150, 225}, {41, 63}, true},
    };
    for (const Case& c : cases) {
        // Without --strict the warning does not change the exit code, and --json still writes the
        // file while the text goes to standard output.
        const ToolRun text = RunTool({"check-settings", c.file, "--json", "check.json"}, folder);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_NE(text.out.find("What these settings do"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(c.cactusText), std::string::npos) << text.out;
        EXPECT_EQ(text.out.find("a cactus can kill although CactusLethal is off") != std::string::npos, c.canKill)
            << text.out;
        // Only strong.ini's kill warning makes --strict fail, hence 1 for it and 0 for empty.ini.
        EXPECT_EQ(RunTool({"check-settings", "--strict", c.file}, folder).exitCode, c.strictExit) << c.file;

        const nlohmann::json json = ReadJson(folder / "check.json");
        // The empty file reports the default modifier, 1.
        EXPECT_EQ(json["settings"]["values"]["CactusHealthDamageModifier"], c.canKill ? 5 : 1);
        EXPECT_EQ(json["effects"]["facts"]["character_hit_can_kill"], c.canKill);
        std::map<std::string, nlohmann::json> health;
        // Maps each reaction's key to its [low, high] health pair.
        for (const nlohmann::json& reaction : json["effects"]["reactions"]) health[reaction["key"]] = reaction["health"];
        EXPECT_EQ(health["cactus_fast"], c.cactusHealth) << c.file;
        EXPECT_EQ(health["cholla_contact"], c.cactusHealth) << c.file;
        EXPECT_EQ(health["horse_cactus_fast"], c.horseHealth) << c.file;
        // Identical for both files, since neither setting changes it.
        EXPECT_EQ(health["cholla_tick"], nlohmann::json({8, 8})) << "no setting scales a tick";
    }
}

// --write-commented says, under each key the user changed, what that value
// does; the notes themselves tell the defaults' amounts.
TEST(CheckSettingsCommand, ACommentedCopySaysWhatEachChangedValueDoes) {
    const auto folder = ScratchFolder("check_commented");
    WriteFile(folder / "mine.ini", "[PLAYER_CACTUS_EFFECT]\nCactusHealthDamageModifier=5\n[BUSH_EFFECT]\nTripCooldown=9\n");
    const ToolRun run = RunTool({"check-settings", "mine.ini", "--write-commented", "out.ini"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string written = ReadFile(folder / "out.ini");
    // The note sits directly above the key's own line and states the amounts at 5.
    EXPECT_NE(written.find(";   At 5: a cactus costs 150-225 health at a walk or run, 100-150 creeping,\n"
                           ";   5 standing still, and a cholla 150-225; one hit can kill although\n"
                           ";   CactusLethal is off.\nCactusHealthDamageModifier=5\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find(";   At 9: a trip holds every plant effect for 10.1 s.\nTripCooldown=9\n"), std::string::npos)
        << written;
    // A key left at its default gets no note, so no "At 1:" appears anywhere in the copy.
    EXPECT_EQ(written.find("At 1:"), std::string::npos) << "nothing said under values left at their defaults";
}

}  // namespace
}  // namespace thornbrake::cli
