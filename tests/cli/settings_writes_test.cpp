// check-settings writes settings files next to a user's own: it never
// replaces one without --force, and --write-commented keeps the user's
// values. Every case works in a scratch folder of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

// Two changed values in two sections. After each refused write, the file must still match this
// byte for byte.
constexpr char kTuned[] = "[BUSH_EFFECT]\nTripChance=40\n[PLAYER_CACTUS_EFFECT]\nCactusLethal=1\n";

// The check table's line for a key: "TripChance   40   line 12".
std::string ValueOf(const std::string& check, const std::string& key) {
    // The four leading spaces and the trailing space keep "TripChance" from matching a longer key
    // that begins the same way.
    const std::size_t at = check.find("    " + key + " ");
    if (at == std::string::npos) return "";
    const std::string line = check.substr(at, check.find('\n', at) - at);
    std::size_t start = line.find_first_not_of(' ', 4 + key.size());
    // The value ends at the first run of three spaces, so single spaces inside a value are kept.
    // If no such run follows, the rest of the line is taken.
    return line.substr(start, line.find("   ", start) - start);
}

TEST(SettingsWrites, AnExistingFileIsNeverReplacedWithoutForce) {
    const auto folder = ScratchFolder("writes_refuse");
    WriteFile(folder / "mine.ini", kTuned);
    // The link target is relative, so it resolves to mine.ini inside the scratch folder.
    std::filesystem::create_symlink("mine.ini", folder / "link.ini");
    // Every form of overwrite must be refused: the input being checked, a bare default write, a
    // write through the link, and a commented write onto its own input.
    const std::vector<std::vector<std::string>> refused = {
        {"check-settings", "mine.ini", "--write-default", "mine.ini"},  // the very file just checked
        {"check-settings", "--write-default", "mine.ini"},
        {"check-settings", "--write-default", "link.ini"},              // through a link
        {"check-settings", "mine.ini", "--write-commented", "mine.ini"},
    };
    for (const auto& args : refused) {
        const ToolRun run = RunTool(args, folder);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_NE(run.err.find("the file exists; add --force to replace it"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        // Checked after every refused attempt, so each refusal happens before the file is touched.
        EXPECT_EQ(ReadFile(folder / "mine.ini"), kTuned);
    }
    // The refusal must also leave the link itself in place, not swap it for a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));

    const ToolRun forced = RunTool({"check-settings", "--write-default", "link.ini", "--force"}, folder);
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(forced.err, "wrote link.ini\n");
    // The link is followed: it still points at the file, which now holds the defaults.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    // A value of 15 only appears if the default file went into the link's target.
    EXPECT_NE(ReadFile(folder / "mine.ini").find("TripChance=15"), std::string::npos);
}

// The two names differ in spelling but point at the same file. The clash must be caught before
// either output is written.
TEST(SettingsWrites, TheTwoOutputsMustBeTwoFiles) {
    const auto folder = ScratchFolder("writes_same");
    WriteFile(folder / "mine.ini", kTuned);
    const ToolRun run =
        RunTool({"check-settings", "mine.ini", "--write-default", "x.ini", "--write-commented", "./x.ini"}, folder);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"mine.ini"});
}

// The commented file reads back as the same thirteen values, now every one
// from a line of its own, with the notes of the default file.
TEST(SettingsWrites, WriteCommentedKeepsTheUsersValues) {
    const auto folder = ScratchFolder("writes_commented");
    WriteFile(folder / "mine.ini", kTuned);
    const ToolRun write = RunTool({"check-settings", "mine.ini", "--write-commented", "notes.ini"}, folder);
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(write.err, "wrote notes.ini\n");
    const std::string notes = ReadFile(folder / "notes.ini");
    // The note comes from the default file, but the value line on the next check keeps the user's
    // 40.
    EXPECT_NE(notes.find("; TripChance (default 15)"), std::string::npos);
    EXPECT_NE(notes.find("\nTripChance=40\n"), std::string::npos);
    EXPECT_NE(notes.find("\nCactusLethal=1\n"), std::string::npos);

    // The original file is read without --strict. The commented copy must pass --strict with exit
    // code 0.
    const ToolRun before = RunTool({"check-settings", "mine.ini"}, folder);
    const ToolRun after = RunTool({"check-settings", "--strict", "notes.ini"}, folder);
    EXPECT_EQ(after.exitCode, 0) << after.out;
    // TripCooldown and CactusHorseLethal are not in kTuned. They show that untouched keys get
    // their defaults written out as lines.
    for (const char* key : {"TripChance", "CactusLethal", "TripCooldown", "CactusHorseLethal"}) {
        EXPECT_EQ(ValueOf(after.out, key), ValueOf(before.out, key)) << key;
        EXPECT_NE(ValueOf(after.out, key), "") << key;
    }
    // In the original's table, a key with no line of its own would end its row with "default".
    EXPECT_EQ(after.out.find("default\n"), std::string::npos) << "every key should come from a line";

    // In place, with --force: the same values, now with notes.
    const ToolRun inPlace = RunTool({"check-settings", "mine.ini", "--write-commented", "mine.ini", "--force"}, folder);
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err;
    // Writing in place gives the same bytes as writing to a separate file.
    EXPECT_EQ(ReadFile(folder / "mine.ini"), notes);
    // There are no values to keep without an input file, so --write-commented alone fails.
    EXPECT_EQ(RunTool({"check-settings", "--write-commented", "x.ini"}, folder).exitCode, 2);

    // What the new file does not carry over is said: the user's comments and
    // the lines the plugin never reads.
    WriteFile(folder / "odd.ini", "; mine\n[BUSH_EFFECT]\nTripChance=30\nTripChanse=5\n[MISC]\nTripChance=2\n");
    const ToolRun odd = RunTool({"check-settings", "odd.ini", "--write-commented", "odd-notes.ini"}, folder);
    ASSERT_EQ(odd.exitCode, 0) << odd.err;
    EXPECT_EQ(odd.err, "wrote odd-notes.ini\nnot carried over from odd.ini: 1 comment line and 2 lines the plugin "
                       "never reads (lines 4, 6)\n");
}

// A FIFO is not a user's file to protect: it is written to, not replaced.
TEST(SettingsWrites, AFifoIsWrittenToWithoutForce) {
    const auto folder = ScratchFolder("writes_fifo");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The trailing & returns at once. The background cat gives the FIFO a reader, so the tool's
    // open for writing can complete.
    const std::string command = "cat " + (folder / "pipe").string() + " > " + (folder / "read.txt").string() + " &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // There is no --force. A pipe is written to, not treated as a file to protect.
    const ToolRun run = RunTool({"check-settings", "--write-default", "pipe"}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::error_code ignored;
    // Polls every 50 ms for up to 100 tries (5 seconds) until the last section's key has arrived
    // through the pipe.
    for (int i = 0; i < 100 && ReadFile(folder / "read.txt").find("TripCooldown=") == std::string::npos; ++i) {
        ::usleep(50'000);
    }
    EXPECT_NE(ReadFile(folder / "read.txt").find("[BUSH_EFFECT]"), std::string::npos);
    // The pipe must still be a FIFO, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
}

TEST(SettingsWrites, RunNamesASettingsFileWithWarningsInOneLine) {
    const auto folder = ScratchFolder("writes_warnings");
    WriteFile(folder / "walk.toml", "duration = 1\n");
    WriteFile(folder / "odd.ini", "[BUSH_EFFECT]\nTripChance=20 percent\nTripChanse=3\n");
    const ToolRun run = RunTool({"run", "walk.toml", "--settings", "odd.ini"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ToolRun check = RunTool({"check-settings", "odd.ini"}, folder);
    // The check output's count line ends in " warnings.". The number is the text from the start of
    // that line up to there, for example "2" from "2 warnings.".
    const std::size_t count = check.out.find(" warnings.");
    ASSERT_NE(count, std::string::npos) << check.out;
    const std::string n = check.out.substr(check.out.rfind('\n', count) + 1, count - check.out.rfind('\n', count) - 1);
    // The run gives only that count and the command that lists the warnings, in a single stderr
    // line.
    EXPECT_EQ(run.err, "settings: " + n + " warnings (thornbrake-sim check-settings odd.ini)\n");
    // A run without a settings file prints nothing to stderr.
    const ToolRun clean = RunTool({"run", "walk.toml"}, folder);
    EXPECT_EQ(clean.err, "");
}

TEST(SettingsWrites, AMisspeltCommandSuggestsTheRightOneAndVersionAnswers) {
    const auto folder = ScratchFolder("writes_typo");
    const ToolRun typo = RunTool({"runn", "x.toml"}, folder);
    EXPECT_EQ(typo.exitCode, 2);
    EXPECT_EQ(typo.err, "thornbrake-sim: no command 'runn'; did you mean 'run'?\n");
    // The suggestion also reaches a name that is one letter short.
    EXPECT_NE(RunTool({"check-setting"}, folder).err.find("did you mean 'check-settings'?"), std::string::npos);
    const ToolRun version = RunTool({"--version"}, folder);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("thornbrake-sim ", 0), 0u) << version.out;

    // A misspelt option: the one meant, and where the options are listed.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The help hint names the subcommand the option was given to. A typo before any command points
    // at the top-level --help.
    const Case options[] = {
        {{"run", "x.toml", "--sed", "4"},
         "thornbrake-sim: unknown option '--sed'; did you mean '--seed'?\nRun 'thornbrake-sim run --help' for "
         "the options.\n"},
        {{"--verison"},
         "thornbrake-sim: unknown option '--verison'; did you mean '--version'?\nRun 'thornbrake-sim --help' for "
         "the options.\n"},
        {{"sweep", "x.toml", "--setting", "TripChance=0:1:1", "--figures", "trips"},
         "thornbrake-sim: unknown option '--figures'; did you mean '--figure'?\nRun 'thornbrake-sim sweep --help' "
         "for the options.\n"},
    };
    // Each misspelt option must exit with code 2 and print exactly its two lines.
    for (const Case& c : options) {
        const ToolRun run = RunTool(c.args, folder);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace
}  // namespace thornbrake::cli
