// An interrupted command: its partial files are gone, the terminal gets one
// "interrupted" line (not one per worker), and the exit status is the
// signal's.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, RemovesPartialFilesAndSaysSoOnce) {
    const Interruption& c = GetParam();
    const auto folder = ScratchFolder(std::string("interrupt_") + c.name);
    WriteFile(folder / "long.toml", kLongWalk);
    const auto err = folder / "stderr.txt";

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setpgid(0, 0);
        if (::chdir(folder.c_str()) != 0 || !std::freopen(err.c_str(), "w", stderr) ||
            !std::freopen("/dev/null", "w", stdout)) {
            ::_exit(99);
        }
        std::vector<char*> argv{const_cast<char*>(THORNBRAKE_SIM_EXE)};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(THORNBRAKE_SIM_EXE, argv.data());
        ::_exit(98);
    }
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
