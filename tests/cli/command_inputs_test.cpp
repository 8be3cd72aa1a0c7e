// What run and stats say about inputs they cannot use and outputs they must
// not write, end to end: each case is refused before any work, with a
// message that says why, and leaves the folder as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "report/report_json.h"
#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

constexpr char kShortWalk[] = "duration = 2\n[[route]]\nto = [10, 0]\nspeed = 3\n";

struct Refusal {
    std::vector<std::string> args;
    std::string says;
};

void ExpectRefused(const std::filesystem::path& folder, const Refusal& c) {
    const std::vector<std::string> before = FilesIn(folder);
    const ToolRun run = RunTool(c.args, folder);
    std::string command;
    for (const std::string& a : c.args) command += a + " ";
    EXPECT_EQ(run.exitCode, 2) << command << "\n" << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << command << "\n" << run.err;
    EXPECT_EQ(run.out, "") << command;
    EXPECT_EQ(FilesIn(folder), before) << command;
}

TEST(CommandInputs, AScenarioThatCannotBeReadSaysWhy) {
    const auto folder = ScratchFolder("inputs_unreadable");
    WriteFile(folder / "Thornbrake.ini", "; settings\n[BUSH_EFFECT]\nTripChance=15\n");
    WriteFile(folder / "settings-without-extension", "[PLAYER_CACTUS_EFFECT]\nCactusLethal=1\n");
    const Refusal cases[] = {
        {{"run", "."}, ".: is a folder, not a scenario file"},
        {{"run", "missing.toml"}, "missing.toml: cannot read a scenario file (No such file or directory)"},
        {{"stats", "missing.toml"}, "missing.toml: cannot read a scenario file (No such file or directory)"},
        {{"run", "Thornbrake.ini"}, "Thornbrake.ini: this is a settings file, not a scenario"},
        {{"run", "settings-without-extension"}, "this is a settings file, not a scenario"},
    };
    for (const Refusal& c : cases) ExpectRefused(folder, c);
}

TEST(CommandInputs, AScenarioWithoutPermissionSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const auto folder = ScratchFolder("inputs_permission");
    WriteFile(folder / "locked.toml", kShortWalk);
    std::filesystem::permissions(folder / "locked.toml", std::filesystem::perms::none);
    ExpectRefused(folder, {{"run", "locked.toml"}, "locked.toml: cannot read a scenario file (Permission denied)"});
}

// One range for the command line and the scenario: 0 to 2^63 - 1, the
// largest whole number TOML holds. Before, -1 wrapped to 2^64 - 1 and a
// larger number was capped without a word.
TEST(CommandInputs, SeedsOutsideTheOneRangeAreRefused) {
    const auto folder = ScratchFolder("inputs_seed");
    WriteFile(folder / "walk.toml", kShortWalk);
    WriteFile(folder / "negative.toml", std::string("seed = -1\n") + kShortWalk);
    const std::string range = "a whole number from 0 to 9223372036854775807";
    const Refusal cases[] = {
        {{"run", "walk.toml", "--seed", "-1"}, range + ", not -1"},
        {{"run", "walk.toml", "--seed", "99999999999999999999"}, range + ", not 99999999999999999999"},
        {{"run", "walk.toml", "--seed", "9223372036854775808"}, range},
        {{"stats", "walk.toml", "--seed", "1e3"}, range},
        {{"run", "negative.toml"}, "negative.toml:1:8: 'seed' must be " + range + ", not -1"},
        // The last seed of a batch is in the range too.
        {{"stats", "walk.toml", "--runs", "2", "--seed", "9223372036854775807"},
         "seeds 9223372036854775807 to 9223372036854775808 go past the last seed"},
    };
    for (const Refusal& c : cases) ExpectRefused(folder, c);
    const ToolRun last = RunTool({"run", "walk.toml", "--seed", "9223372036854775807"}, folder);
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_NE(last.out.find("seed 9223372036854775807"), std::string::npos) << last.out;
}

// The parser's own hint recommends 0x60A81CC4; written in quotes it is the
// same plant as written bare, in a [[plant]] and in a patch.
TEST(CommandInputs, AQuotedModelIdentifierIsTheIdentifier) {
    const std::string place = "duration = 3\n[character]\nstart = [0, 0]\n[[plant]]\nat = [0.3, 0]\nmodel = ";
    const nlohmann::json bare = RunScenarioReport("model_bare", place + "0x60A81CC4\n");
    const nlohmann::json quoted = RunScenarioReport("model_quoted", place + "\"0x60A81CC4\"\n");
    EXPECT_EQ(bare["summary"], quoted["summary"]);
    EXPECT_GE(quoted["summary"]["cholla_contacts"].get<double>(), 1);
    const nlohmann::json patch = RunScenarioReport(
        "model_patch", "duration = 3\n[character]\nstart = [0, 0]\n[[patch]]\nplants = \"0x60A81CC4\"\n"
                       "centre = [0.3, 0]\nradius = 0.01\ncount = 1\n");
    EXPECT_EQ(patch["summary"]["cholla_contacts"], quoted["summary"]["cholla_contacts"]);
}

// Two outputs on one file would leave one of them, or a mix; the same file
// is caught however it is spelled, through a link, or a hard link.
TEST(CommandInputs, TwoOutputsOnOneFileAreRefusedBeforeAnyWork) {
    const auto folder = ScratchFolder("outputs_same");
    WriteFile(folder / "walk.toml", kShortWalk);
    WriteFile(folder / "kept.json", "mine\n");
    std::filesystem::create_symlink("target.json", folder / "link.json");
    std::filesystem::create_symlink("kept.json", folder / "link-to-kept.json");
    std::filesystem::create_hard_link(folder / "kept.json", folder / "hard.json");
    std::filesystem::create_directory(folder / "sub");
    const std::string same = "are the same file";
    const Refusal cases[] = {
        {{"run", "walk.toml", "--json", "x", "--trace", "x"}, "--trace x and --json x " + same},
        {{"run", "walk.toml", "--json", "x", "--trace", "./x"}, "--trace ./x and --json x " + same},
        {{"run", "walk.toml", "--json", "sub/../x", "--trace", "x"}, same},
        {{"run", "walk.toml", "--json", "same.png", "--plot", "same.png"}, same},
        {{"run", "walk.toml", "--json", "link.json", "--trace", "target.json"}, same},
        {{"run", "walk.toml", "--json", "hard.json", "--plot", "kept.json"}, same},
        {{"run", "walk.toml", "--json", "link-to-kept.json", "--trace", "hard.json"}, same},
        {{"stats", "walk.toml", "--runs", "2", "--json", "s.png", "--plot", "./s.png"}, same},
        {{"run", "walk.toml", "--plot", "-"}, "--plot needs a file name"},
        {{"run", "walk.toml", "--json", "-", "--trace", "-"}, "--trace - and --json - " + same},
        // Standard output by its other names is standard output.
        {{"run", "walk.toml", "--json", "/dev/stdout", "--trace", "-"}, "--trace - and --json /dev/stdout " + same},
        {{"run", "walk.toml", "--plot", "/dev/stdout"}, "--plot /dev/stdout: that is standard output"},
        // Each output goes to FILE.partial while it is written.
        {{"run", "walk.toml", "--json", "o.json", "--trace", "o.json.partial"}, "one is the other's partial file"},
    };
    for (const Refusal& c : cases) ExpectRefused(folder, c);
    EXPECT_EQ(ReadFile(folder / "kept.json"), "mine\n");
}

TEST(CommandInputs, EachWrittenFileIsNamedOnceAndDashIsStandardOutput) {
    const auto folder = ScratchFolder("outputs_named");
    WriteFile(folder / "walk.toml", kShortWalk);
    const ToolRun run =
        RunTool({"run", "walk.toml", "--trace", "t.jsonl", "--json", "r.json", "--plot", "r.svg"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "wrote t.jsonl\nwrote r.json\nwrote r.svg\n");

    // The JSON alone on standard output, the same report as in a file.
    const ToolRun dash = RunTool({"run", "walk.toml", "--json", "-"}, folder);
    ASSERT_EQ(dash.exitCode, 0) << dash.err;
    EXPECT_EQ(dash.err, "");
    EXPECT_EQ(nlohmann::json::parse(dash.out), ReadJson(folder / "r.json"));

    const ToolRun trace = RunTool({"run", "walk.toml", "--trace", "-"}, folder);
    ASSERT_EQ(trace.exitCode, 0) << trace.err;
    EXPECT_EQ(trace.err, "");
    EXPECT_TRUE(trace.out == ReadFile(folder / "t.jsonl"));

    const ToolRun stats = RunTool({"stats", "walk.toml", "--runs", "3", "--json", "-"}, folder);
    ASSERT_EQ(stats.exitCode, 0) << stats.err;
    EXPECT_EQ(nlohmann::json::parse(stats.out)["runs"], 3);
}

// An output never lands on a file the command reads.
TEST(CommandInputs, AnOutputOnAnInputIsRefusedBeforeAnyWork) {
    const auto folder = ScratchFolder("outputs_on_inputs");
    WriteFile(folder / "walk.toml", "settings = \"own.ini\"\n" + std::string(kShortWalk));
    WriteFile(folder / "own.ini", "[BUSH_EFFECT]\nTripChance=20\n");
    WriteFile(folder / "b.ini", "[BUSH_EFFECT]\nTripChance=30\n");
    const std::string never = "an output never replaces an input";
    const Refusal cases[] = {
        {{"run", "walk.toml", "--json", "walk.toml"}, "--json walk.toml is the scenario (walk.toml); " + never},
        {{"run", "walk.toml", "--json", "./own.ini"}, "is the settings file"},
        {{"run", "walk.toml", "--settings", "b.ini", "--trace", "b.ini"}, "is the settings file (b.ini)"},
        {{"run", "walk.toml", "--vs", "b.ini", "--json", "b.ini"}, "is the --vs settings file (b.ini)"},
        {{"stats", "walk.toml", "--runs", "2", "--csv", "walk.toml"}, "is the scenario"},
        {{"stats", "walk.toml", "--runs", "2", "--figures", "trips"}, "--figures chooses what --plot draws"},
        // The other way round from a settings file given as the scenario.
        {{"run", "walk.toml", "--settings", "walk.toml"}, "walk.toml: this is a scenario, not a settings file"},
        {{"run", "walk.toml", "--vs", "walk.toml"}, "walk.toml: this is a scenario, not a settings file"},
        {{"sweep", "walk.toml", "--setting", "TripChance=0:10:10", "--runs", "2", "--json", "own.ini"},
         "is the settings file"},
    };
    for (const Refusal& c : cases) ExpectRefused(folder, c);
    EXPECT_EQ(ReadFile(folder / "own.ini"), "[BUSH_EFFECT]\nTripChance=20\n");
    EXPECT_EQ(ReadFile(folder / "b.ini"), "[BUSH_EFFECT]\nTripChance=30\n");
}

// An empty name is a mistake, never "not given": before, --json "" wrote
// nothing and exited 0, and --settings "" fell back to the scenario's file.
TEST(CommandInputs, AnEmptyFileNameIsRefused) {
    const auto folder = ScratchFolder("inputs_empty_names");
    WriteFile(folder / "walk.toml", kShortWalk);
    const std::string empty = ": the file name is empty";
    const Refusal cases[] = {
        {{"run", "walk.toml", "--json", ""}, "--json" + empty},
        {{"run", "walk.toml", "--trace", ""}, "--trace" + empty},
        {{"run", "walk.toml", "--plot", ""}, "--plot" + empty},
        {{"run", "walk.toml", "--settings", ""}, "--settings" + empty},
        {{"run", ""}, "SCENARIO" + empty},
        {{"stats", "walk.toml", "--runs", "2", "--csv", ""}, "--csv" + empty},
        {{"sweep", "walk.toml", "--setting", "TripChance=0:10:10", "--json", ""}, "--json" + empty},
        {{"check-settings", "--write-default", ""}, "--write-default" + empty},
    };
    for (const Refusal& c : cases) ExpectRefused(folder, c);
}

// Outputs that would destroy what the user has: a loop of links (once
// replaced by a plain file), a scenario or settings file of theirs (once
// replaced by a CSV without a word).
TEST(CommandInputs, AnOutputNeverReplacesALinkLoopOrTheUsersOwnFiles) {
    const auto folder = ScratchFolder("outputs_users_files");
    WriteFile(folder / "walk.toml", kShortWalk);
    WriteFile(folder / "other.toml", "duration = 9\n");
    WriteFile(folder / "mine.ini", "[BUSH_EFFECT]\nTripChance=15\n");
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    const Refusal cases[] = {
        {{"run", "walk.toml", "--json", "loop-a"}, "loop-a: a loop of symbolic links"},
        {{"run", "walk.toml", "--trace", "loop-b"}, "loop-b: a loop of symbolic links"},
        {{"stats", "walk.toml", "--runs", "2", "--csv", "other.toml"},
         "--csv other.toml: that is a scenario file (.toml); an output never replaces one"},
        {{"run", "walk.toml", "--json", "mine.ini"}, "--json mine.ini: that is a settings file (.ini)"},
        {{"check-settings", "mine.ini", "--write-commented", "other.toml", "--force"},
         "--write-commented other.toml: that is a scenario file (.toml)"},
        // A scenario is not a settings file, whichever command is given it.
        {{"check-settings", "walk.toml"}, "walk.toml: this is a scenario, not a settings file"},
    };
    for (const Refusal& c : cases) ExpectRefused(folder, c);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop-a"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "loop-b"));
    EXPECT_EQ(ReadFile(folder / "other.toml"), "duration = 9\n");
}

// /dev/stdout is standard output: what the shell opened for it (here for
// appending) is written to, the text report is left out as for '-'.
TEST(CommandInputs, StandardOutputByNameIsWrittenAsDash) {
    const auto folder = ScratchFolder("outputs_dev_stdout");
    WriteFile(folder / "walk.toml", kShortWalk);
    WriteFile(folder / "log", "before\n");
    const std::string command = "cd '" + folder.string() + "' && '" + THORNBRAKE_SIM_EXE +
                                "' run walk.toml --json /dev/stdout >> log 2>err";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(folder / "err");
    const std::string log = ReadFile(folder / "log");
    ASSERT_EQ(log.rfind("before\n", 0), 0u) << "the earlier content was replaced";
    EXPECT_EQ(nlohmann::json::parse(log.substr(7))["format"], report::kReportFormat);
    EXPECT_EQ(ToolStderr(folder / "err"), "");
}

// check-settings writes a settings file to standard output like any output:
// /dev/stdout, redirected to a file that exists, is not "a file that exists".
TEST(CommandInputs, ASettingsFileWrittenToStandardOutputIsAllItCarries) {
    const auto folder = ScratchFolder("outputs_settings_stdout");
    WriteFile(folder / "mine.ini", "[BUSH_EFFECT]\nTripChance=15\n");
    for (const char* name : {"/dev/stdout", "-"}) {
        const ToolRun run = RunTool({"check-settings", "mine.ini", "--write-commented", name}, folder);
        ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.err;
        EXPECT_EQ(run.out.rfind("; Thornbrake settings", 0), 0u) << name << "\n" << run.out.substr(0, 200);
        EXPECT_NE(run.out.find("\nTripChance=15\n"), std::string::npos) << name;
    }
}

// A scenario's name goes to the terminal and into gnuplot's script: an
// escape sequence must not reach the terminal, and a line break must not
// end gnuplot's command and start one of the file's choosing.
TEST(CommandInputs, AScenariosNameCannotActOnTheTerminalOrOnGnuplot) {
    const auto folder = ScratchFolder("inputs_hostile_name");
    WriteFile(folder / "name.toml",
              "name = \"Desert\\u001b[2J\\\"\\nsystem \\\"touch PWNED\\\"\\n\"\n" + std::string(kShortWalk));
    const ToolRun run = RunTool({"run", "name.toml", "--plot", "p.png"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_NE(run.out.find("Desert\\x1B[2J"), std::string::npos) << run.out.substr(0, 200);
    EXPECT_FALSE(std::filesystem::exists(folder / "PWNED")) << "gnuplot ran a command from the scenario";
    EXPECT_TRUE(std::filesystem::exists(folder / "p.png"));
}

// A file name that is not UTF-8 cannot go into JSON as it is; it used to end
// the program in std::terminate. The JSON now carries it with the bytes
// replaced, and both commands finish.
TEST(CommandInputs, AFileNameThatIsNotUtf8NeverAbortsTheCommand) {
    const auto folder = ScratchFolder("inputs_latin1");
    const std::string name = "caf\xE9.toml";
    WriteFile(folder / name, kShortWalk);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run", name, "--json", "r.json"},
                                                 std::vector<std::string>{"stats", name, "--runs", "2", "--json",
                                                                          "r.json"}}) {
        const ToolRun run = RunTool(args, folder);
        ASSERT_EQ(run.exitCode, 0) << args[0] << "\n" << run.err;
        const nlohmann::json report = ReadJson(folder / "r.json");
        EXPECT_EQ(report["scenario"]["file"], "caf\xEF\xBF\xBD.toml") << args[0];
        std::filesystem::remove(folder / "r.json");
    }
}

}  // namespace
}  // namespace thornbrake::cli
