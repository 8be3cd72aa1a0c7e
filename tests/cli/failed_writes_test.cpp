// Every failed write is reported: standard output that is full or closed,
// a disk that fills while a picture or a report is written, a trace past its
// limit. The command then exits 2 with the reason and replaces nothing.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/run_scenario.h"
#include "app/settings/settings_choice.h"
#include "cli/atomic_file.h"
#include "cli/cli_errors.h"
#include "cli/trace_output.h"
#include "sim/scenario/scenario_parser.h"
#include "sim/text/escape.h"
#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;
using ::testing::HasSubstr;

constexpr char kWalk[] = "duration = 2\n[[route]]\nto = [10, 0]\nspeed = 3\n";
// Through bushes: the trips follow TripChance.
constexpr char kThicket[] = "duration = 10\n[[route]]\nto = [30, 0]\nspeed = 3\n"
                            "[[patch]]\ncount = 60\nplants = \"bush\"\nmin = [0, -1]\nmax = [30, 1]\n";

std::string Shell(const std::string& word) { return text::Escape(word, text::EscapeFor::ShellWord); }

struct Case {
    std::vector<std::string> args;
    std::string stdoutTo;
    std::string says;
};

// 13, 14: standard output that cannot take what is written, by any output.
TEST(FailedWrites, StandardOutputThatFailsIsReported) {
    const auto folder = ScratchFolder("failed_stdout");
    WriteFile(folder / "walk.toml", kWalk);
    WriteFile(folder / "mine.ini", "[BUSH_EFFECT]\nTripChance=15\n");
    const Case cases[] = {
        {{"run", "walk.toml"}, ">/dev/full", "standard output: writing failed (No space left on device)"},
        {{"run", "walk.toml", "--json", "-"}, ">/dev/full", "standard output: writing failed (No space left on device)"},
        {{"run", "walk.toml", "--trace", "-"}, ">/dev/full", "(No space left on device)"},
        {{"stats", "walk.toml", "--runs", "2", "--csv", "-"}, ">/dev/full", "(No space left on device)"},
        {{"check-settings", "mine.ini"}, ">/dev/full", "(No space left on device)"},
        {{"run", "walk.toml"}, ">&-", "standard output is closed"},
        {{"run", "walk.toml", "--trace", "-"}, ">&-", "standard output is closed"},
        {{"check-settings", "--write-default", "-"}, ">&-", "standard output is closed"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args, folder, c.stdoutTo);
        const std::string command = c.args[0] + " " + c.args.back() + " " + c.stdoutTo;
        EXPECT_EQ(run.exitCode, 2) << command << "\n" << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says)) << command;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << command << "\n" << run.err;
    }
}

// The files of a command go in together: a failure on standard output
// leaves the file outputs as they were.
TEST(FailedWrites, AFailedStandardOutputReplacesNoFile) {
    const auto folder = ScratchFolder("failed_stdout_files");
    WriteFile(folder / "walk.toml", kWalk);
    WriteFile(folder / "run.json", "old");
    const ToolRun run = RunTool({"run", "walk.toml", "--json", "run.json"}, folder, ">/dev/full");
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(ReadFile(folder / "run.json"), "old");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"run.json", "walk.toml"}));
}

// 12: a small file system, filled up, under the user's existing outputs. It
// needs a mount namespace of the test's own (unshare); where the sandbox
// has none, the test says so and is skipped.
TEST(FailedWrites, AFullDiskLeavesEveryOutputAsItWas) {
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no mount namespace here (unshare -rm failed): cannot make a small file system";
    }
    const auto folder = ScratchFolder("failed_full_disk");
    WriteFile(folder / "walk.toml", kThicket);
    const std::string keep = std::string(4096, 'k');
    struct Output {
        std::vector<std::string> args;
        std::string file;
    };
    const Output outputs[] = {
        {{"run", "walk.toml", "--plot", "mine.png"}, "mine.png"},
        {{"run", "walk.toml", "--plot", "mine.svg"}, "mine.svg"},
        {{"stats", "walk.toml", "--runs", "3", "--plot", "mine.png"}, "mine.png"},
        {{"sweep", "walk.toml", "--setting", "TripChance=0:100:50", "--runs", "2", "--figure", "trips",
          "--plot", "mine.png"},
         "mine.png"},
        {{"run", "walk.toml", "--json", "mine.json"}, "mine.json"},
        {{"run", "walk.toml", "--trace", "mine.jsonl"}, "mine.jsonl"},
    };
    for (const Output& o : outputs) {
        const auto disk = folder / "disk";
        std::filesystem::create_directories(disk);
        std::string tool = Shell(THORNBRAKE_SIM_EXE);
        for (const std::string& a : o.args) tool += " " + a;
        // The scenario and the user's file first, then the disk filled to the last block.
        const std::string script = "mount -t tmpfs -o size=256k tmpfs disk && cp walk.toml disk/ && cd disk && "
                                   "printf %s " + keep + " > " + o.file +
                                   " && (dd if=/dev/zero of=fill bs=1k 2>/dev/null; true) && " + tool +
                                   " >../out.txt 2>../err.txt; echo $? >../status.txt; "
                                   "cat " + o.file + " >../kept.txt; ls >../left.txt";
        ASSERT_EQ(std::system(("cd " + Shell(folder.string()) + " && unshare -rm sh -c " + Shell(script)).c_str()), 0);
        const std::string what = o.args[0] + " " + o.args[2] + " " + o.file;
        EXPECT_EQ(ReadFile(folder / "status.txt"), "2\n") << what << "\n" << ToolStderr(folder / "err.txt");
        EXPECT_THAT(ToolStderr(folder / "err.txt"), HasSubstr(o.file + ": writing failed (No space left on device)"))
            << what;
        EXPECT_EQ(ReadFile(folder / "kept.txt"), keep) << what;
        EXPECT_EQ(ReadFile(folder / "left.txt"), "fill\n" + o.file + "\nwalk.toml\n") << what;
    }
}

// A gnuplot of the test's own, ahead of the real one on PATH.
void FakeGnuplot(const std::filesystem::path& folder, const std::string& body) {
    std::filesystem::create_directories(folder / "bin");
    WriteFile(folder / "bin" / "gnuplot", "#!/bin/sh\n" + body);
    std::filesystem::permissions(folder / "bin" / "gnuplot", std::filesystem::perms::owner_all);
}

ToolRun RunWithPath(const std::filesystem::path& folder, const std::string& args) {
    const std::string command = "cd " + Shell(folder.string()) + " && PATH=" + Shell((folder / "bin").string()) +
                                ":$PATH " + Shell(THORNBRAKE_SIM_EXE) + " " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder / "out.txt"), ToolStderr(folder / "err.txt")};
}

// 21: one output that fails leaves the others as they were, and gnuplot's
// own words appear only when it fails.
TEST(FailedWrites, AFailedPlotReplacesNoOtherOutput) {
    const auto folder = ScratchFolder("failed_plot_together");
    WriteFile(folder / "walk.toml", kWalk);
    WriteFile(folder / "same.json", "old");
    FakeGnuplot(folder, "cat >/dev/null\necho 'line 3: all gone wrong' >&2\nexit 1\n");
    const ToolRun run = RunWithPath(folder, "run walk.toml --json same.json --plot same.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "thornbrake-sim: same.png: gnuplot failed: line 3: all gone wrong\n");
    EXPECT_EQ(ReadFile(folder / "same.json"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "same.png"));

    // A gnuplot that warns and succeeds: the picture is written, the warning not shown.
    FakeGnuplot(folder, "cat >/dev/null\necho 'warning: empty cb range' >&2\nprintf PICTURE\n");
    const ToolRun quiet = RunWithPath(folder, "run walk.toml --json same.json --plot same.png");
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "wrote same.json\nwrote same.png\n");
    EXPECT_EQ(ReadFile(folder / "same.png"), "PICTURE");
}

// 21: while one command draws, a second writing the same files is refused
// before it replaces any of them, and the first is not disturbed.
TEST(FailedWrites, ASecondCommandOnTheSameOutputsIsRefusedFirst) {
    const auto folder = ScratchFolder("failed_same_outputs");
    WriteFile(folder / "walk.toml", kWalk);
    WriteFile(folder / "same.json", "old");
    // Draws once it is told to (a file named go), so the first command waits in gnuplot.
    FakeGnuplot(folder, "cat >/dev/null\nwhile [ ! -e go ]; do sleep 0.02; done\nprintf PICTURE\n");
    const std::string first = "cd " + Shell(folder.string()) + " && PATH=" + Shell((folder / "bin").string()) +
                              ":$PATH " + Shell(THORNBRAKE_SIM_EXE) +
                              " run walk.toml --json same.json --plot same.png >first.out 2>first.err &";
    ASSERT_EQ(std::system(first.c_str()), 0);
    for (int i = 0; i < 400 && !std::filesystem::exists(folder / "same.png.partial"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "same.png.partial"));
    EXPECT_EQ(ReadFile(folder / "same.json"), "old") << "the first command replaced a file before it was done";

    const ToolRun second = RunWithPath(folder, "run walk.toml --json same.json --plot same.png");
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_THAT(second.err, HasSubstr("same.json.partial is in the way"));
    EXPECT_EQ(ReadFile(folder / "same.json"), "old");

    WriteFile(folder / "go", "");
    for (int i = 0; i < 400 && std::filesystem::exists(folder / "same.png.partial"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(ReadFile(folder / "same.png"), "PICTURE");
    EXPECT_NE(ReadFile(folder / "same.json"), "old");
}

// The calls reach the trace inside the plugin's script, where nothing may
// be thrown: a failure is kept, ends the run between frames, and is told after.
TEST(FailedWrites, ATraceThatFailsEndsTheRunBetweenFrames) {
    const scenario::Scenario walk = scenario::ParseScenario(kWalk, "walk.toml");
    const report::SettingsAsRead settings = app::NoSettingsFile();
    auto runInto = [&](TraceOutput& trace) {
        try {
            app::RunScenario(walk, settings,
                             {.seed = 1, .trace = &trace, .betweenFrames = [&trace] { trace.ThrowIfFailed(); }});
            trace.Finish();
        } catch (const OutputError& error) {
            return std::string(error.what());
        }
        return std::string("(finished)");
    };

    // Past its limit (a small one here): stopped, the partial file gone, nothing in place.
    const auto folder = ScratchFolder("failed_trace_limit");
    {
        AtomicFile file(folder / "calls.jsonl");
        TraceOutput trace(&file, stdout, "calls.jsonl", 4096);
        EXPECT_EQ(runInto(trace), "calls.jsonl: the run was stopped: a trace is written up to 4 KiB; trace a "
                                  "shorter scenario");
    }
    EXPECT_TRUE(FilesIn(folder).empty());

    // A stream that takes nothing: no exception escapes the plugin's calls.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> full(std::fopen("/dev/full", "w"), &std::fclose);
    ASSERT_NE(full, nullptr);
    AtomicFile device("/dev/full");
    TraceOutput trace(&device, stdout, "/dev/full");
    EXPECT_EQ(runInto(trace), "/dev/full: writing failed (No space left on device)");
}

}  // namespace
}  // namespace thornbrake::cli
