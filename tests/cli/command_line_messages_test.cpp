// What the command line says about a mistake or a request for help: in its
// own words (never CLI11's raw text), one line per error whatever a file
// name holds, and help whatever else is on the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

constexpr char kShortWalk[] = "duration = 2\n[[route]]\nto = [10, 0]\nspeed = 3\n";

TEST(CommandLineMessages, MistakesAreToldInOneLineOfOurOwnWords) {
    const auto folder = ScratchFolder("messages_mistakes");
    WriteFile(folder / "walk.toml", kShortWalk);
    std::filesystem::create_directory(folder / "folder.toml");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"run", "walk.toml", "--seed", "1", "--seed", "2"},
         "thornbrake-sim: --seed is given more than once; give it once\n"
         "Run 'thornbrake-sim run --help' for the options.\n"},
        {{}, "thornbrake-sim: a command is needed: run, stats, sweep, tune or check-settings\n"
             "Run 'thornbrake-sim --help' for the options.\n"},
        // A line break in a name stays inside the one line.
        {{"run", "two\nlines.toml"},
         "thornbrake-sim: two\\x0Alines.toml: cannot read a scenario file (No such file or directory)\n"},
        {{"run", "walk.toml", "--settings", "folder.toml"}, "thornbrake-sim: folder.toml: is a folder, not a settings file\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, folder);
        EXPECT_EQ(run.exitCode, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(CommandLineMessages, HelpComesFirstListsEachCommandOnceAndShowsDefaults) {
    const auto folder = ScratchFolder("messages_help");
    const ToolRun help = RunTool({"run", "--help", "--seed", "x"}, folder);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("Usage: thornbrake-sim run [OPTIONS] SCENARIO"), std::string::npos) << help.out;

    const ToolRun top = RunTool({"--help"}, folder);
    EXPECT_EQ(top.exitCode, 0) << top.err;
    for (const std::string command : {"run", "stats", "sweep", "tune", "check-settings"}) {
        std::istringstream lines(top.out);
        int listed = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t start = line.find_first_not_of(' ');
            listed += start != std::string::npos && line.compare(start, command.size() + 1, command + " ") == 0;
        }
        EXPECT_EQ(listed, 1) << command << "\n" << top.out;
    }
    EXPECT_NE(RunTool({"stats", "--help"}, folder).out.find("=100"), std::string::npos);
    EXPECT_NE(RunTool({"sweep", "--help"}, folder).out.find("=50"), std::string::npos);
}

}  // namespace
}  // namespace thornbrake::cli
