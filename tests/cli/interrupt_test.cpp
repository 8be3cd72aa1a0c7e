// An interrupted command: its partial files are gone, the terminal gets one
// "interrupted" line (not one per worker), and the exit status is the
// signal's.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <thread>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

// Long enough that the command is still running when the signal comes.
constexpr char kLongWalk[] = R"(name = "Long walk"
duration = 36000.0
[[route]]
to = [5000.0, 0.0]
speed = 1.0
)";

struct Interruption {
    const char* name;
    std::vector<std::string> args;
    int signal;
    bool wholeGroup;   // as a terminal's Ctrl-C reaches the workers too
    bool streams;      // writes its output while it runs (else only at the end)
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

// thornbrake-sim with `args` in `folder`, in a process group of its own as
// a terminal would start it, stderr to `err`; `path` goes before PATH.
pid_t StartTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                const std::filesystem::path& err, const std::string& path = "") {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setpgid(0, 0);
    if (!path.empty()) ::setenv("PATH", (path + ":" + std::getenv("PATH")).c_str(), 1);
    if (::chdir(folder.c_str()) != 0 || !std::freopen(err.c_str(), "w", stderr) ||
        !std::freopen("/dev/null", "w", stdout)) {
        ::_exit(99);
    }
    std::vector<char*> argv{const_cast<char*>(THORNBRAKE_SIM_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(THORNBRAKE_SIM_EXE, argv.data());
    ::_exit(98);
}

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, RemovesPartialFilesAndSaysSoOnce) {
    const Interruption& c = GetParam();
    const auto folder = ScratchFolder(std::string("interrupt_") + c.name);
    WriteFile(folder / "long.toml", kLongWalk);
    const auto err = folder / "stderr.txt";

    const pid_t pid = StartTool(folder, c.args, err);
    ASSERT_GT(pid, 0);
    // Wait until the command is under way: a streamed output's partial file
    // is there; the workers of a batch have started.
    const auto partial = folder / "out.partial";
    if (c.streams) {
        for (int i = 0; i < 400 && !std::filesystem::exists(partial); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ASSERT_TRUE(std::filesystem::exists(partial)) << ToolStderr(err);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(c.streams ? 100 : 1000));
    ASSERT_EQ(::kill(c.wholeGroup ? -pid : pid, c.signal), 0);

    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(ToolStderr(err), "thornbrake-sim: interrupted\n");
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

// Ctrl-C while gnuplot draws: gnuplot (in a group of its own, so the
// terminal's signal is not its) is stopped by the tool, which then removes
// the picture's partial file and says so once.
TEST(InterruptedPlot, StopsGnuplotAndRemovesThePicturesPartialFile) {
    const auto folder = ScratchFolder("interrupt_plot");
    WriteFile(folder / "walk.toml", "duration = 2\n[[route]]\nto = [10, 0]\nspeed = 3\n");
    std::filesystem::create_directory(folder / "bin");
    // A gnuplot that takes the script and then takes its time, and that,
    // like the real one, does not stop for SIGINT.
    WriteFile(folder / "bin" / "gnuplot",
              "#!/bin/sh\ntrap '' INT\ncat >/dev/null\necho $$ >gnuplot.pid\nexec sleep 30\n");
    std::filesystem::permissions(folder / "bin" / "gnuplot", std::filesystem::perms::owner_all);
    const auto err = folder / "stderr.txt";
    const pid_t pid = StartTool(folder, {"run", "walk.toml", "--plot", "out.png"}, err, (folder / "bin").string());
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 400 && !std::filesystem::exists(folder / "gnuplot.pid"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "out.png.partial")) << ToolStderr(err);
    const pid_t gnuplot = std::stoi(ReadFile(folder / "gnuplot.pid"));
    ASSERT_EQ(::kill(-pid, SIGINT), 0);

    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_EQ(ToolStderr(err), "thornbrake-sim: interrupted\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.png.partial"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));
    EXPECT_NE(::kill(gnuplot, 0), 0) << "gnuplot outlived the tool";
    if (::kill(gnuplot, 0) == 0) ::kill(gnuplot, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Interrupted,
    ::testing::Values(Interruption{"run_trace_sigint", {"run", "long.toml", "--trace", "out"}, SIGINT, false, true},
                      Interruption{"run_trace_sigterm", {"run", "long.toml", "--trace", "out"}, SIGTERM, false, true},
                      // The stats workers get the same Ctrl-C; only the parent speaks.
                      Interruption{"stats_workers_sigint",
                                   {"stats", "long.toml", "--runs", "40", "--jobs", "2", "--json", "out"},
                                   SIGINT,
                                   true,
                                   false}),
    [](const ::testing::TestParamInfo<Interruption>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace thornbrake::cli
