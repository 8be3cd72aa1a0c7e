// The worker processes of stats: a failed run ends the whole batch at once,
// with the run's own message, and no child is left running or unreaped,
// however the batch ends. Each case runs in a child of the test, watched by
// an alarm, so a batch that waits on its workers forever fails instead of
// hanging the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "cli/cli_errors.h"
#include "cli/parallel_runs.h"
#include "sim/host_error.h"

namespace thornbrake::cli {
namespace {

constexpr unsigned kWatchdogSeconds = 30;

// Runs `body` in a child process; its text is the failure ("" for none).
std::string InChild(const std::function<std::string()>& body) {
    std::fflush(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::setpgid(0, 0);  // its workers join its group, to be stopped with it
        ::alarm(kWatchdogSeconds);
        std::string problem;
        try {
            problem = body();
        } catch (const std::exception& error) {
            problem = std::string("threw: ") + error.what();
        }
        (void)!::write(fds[1], problem.data(), problem.size());
        ::_exit(problem.empty() ? 0 : 1);
    }
    ::close(fds[1]);
    // Waited for first: workers a failed case left behind still hold the
    // pipe, so it reads to its end only once they are stopped too.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::kill(-pid, SIGKILL);
    std::string problem;
    char chunk[256];
    for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;) problem.append(chunk, static_cast<std::size_t>(got));
    ::close(fds[0]);
    if (WIFSIGNALED(status)) {
        return "the batch never ended (stopped by signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return problem;
}

// After the call: no child at all, neither running nor a zombie.
std::string ChildrenLeft() {
    errno = 0;
    const pid_t found = ::waitpid(-1, nullptr, WNOHANG);
    if (found == -1 && errno == ECHILD) return "";
    return "a worker was left behind (waitpid gave " + std::to_string(found) + ")";
}

[[noreturn]] void BlockForever() {
    for (;;) ::pause();
}

TEST(ParallelRuns, TheFirstFailedRunEndsTheBatchWithItsMessage) {
    // Worker 0 fails its first run; the other never finishes one. The batch
    // must stop the other worker instead of waiting for it.
    struct Case {
        const char* name;
        std::function<void()> thrower;
        std::string message;
    };
    const Case cases[] = {
        {"host", [] { throw sim::HostError("wrong argument count"); },
         "thornbrake-sim: the simulated host stopped the plugin: wrong argument count"},
        {"logic", [] { throw std::logic_error("resumed twice"); }, "thornbrake-sim: internal error: resumed twice"},
        {"runtime", [] { throw std::runtime_error("t.jsonl: disk full"); }, "thornbrake-sim: t.jsonl: disk full"},
    };
    for (const Case& c : cases) {
        const std::string problem = InChild([&]() -> std::string {
            try {
                RunInWorkers(
                    6, 2, 1,
                    [&](int index) -> std::vector<double> {
                        if (index % 2 == 0) c.thrower();
                        BlockForever();
                    },
                    {});
            } catch (const WordedError& error) {
                if (error.what() != c.message) return std::string("message: ") + error.what();
                return ChildrenLeft();
            }
            return "the batch did not fail";
        });
        EXPECT_EQ(problem, "") << c.name;
    }
}

TEST(ParallelRuns, AWorkerThatDiesFailsTheBatchAndStopsTheOthers) {
    const std::string problem = InChild([]() -> std::string {
        try {
            RunInWorkers(
                4, 2, 1,
                [](int index) -> std::vector<double> {
                    if (index == 1) ::_exit(9);
                    BlockForever();
                },
                {});
        } catch (const std::runtime_error& error) {
            if (std::string(error.what()).find("stopped before finishing") == std::string::npos) {
                return std::string("message: ") + error.what();
            }
            return ChildrenLeft();
        }
        return "the batch did not fail";
    });
    EXPECT_EQ(problem, "");
}

// The lowest free descriptor: pipes get this one and the next.
int LowestFreeDescriptor() {
    for (int fd = 0;; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) return fd;
    }
}

TEST(ParallelRuns, AStartThatFailsPartWayReapsTheWorkersAlreadyStarted) {
    // Each started worker keeps one descriptor open in the parent and a new
    // pipe needs two, so with this limit two workers start and the third
    // pipe fails; the two must not be left running.
    const std::string problem = InChild([]() -> std::string {
        const rlimit limit{static_cast<rlim_t>(LowestFreeDescriptor() + 3), static_cast<rlim_t>(LowestFreeDescriptor() + 3)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return "setrlimit failed";
        try {
            RunInWorkers(8, 8, 1, [](int) -> std::vector<double> { BlockForever(); }, {});
        } catch (const std::runtime_error& error) {
            if (std::string(error.what()).find("cannot create a pipe") == std::string::npos) {
                return std::string("message: ") + error.what();
            }
            return ChildrenLeft();
        }
        return "the batch did not fail";
    });
    EXPECT_EQ(problem, "");
}

TEST(ParallelRuns, ResultsComeBackByIndexWithProgress) {
    const std::string problem = InChild([]() -> std::string {
        int calls = 0;
        int last = 0;
        const auto results = RunInWorkers(
            7, 3, 2, [](int index) { return std::vector<double>{double(index), double(index * index)}; },
            [&](int done, int total) {
                ++calls;
                last = done;
                if (total != 7) throw std::runtime_error("total " + std::to_string(total));
            });
        for (int i = 0; i < 7; ++i) {
            if (results[static_cast<std::size_t>(i)] != std::vector<double>{double(i), double(i * i)}) {
                return "run " + std::to_string(i) + " misplaced";
            }
        }
        if (last != 7 || calls < 1 || calls > 7) return "progress " + std::to_string(calls) + "/" + std::to_string(last);
        return ChildrenLeft();
    });
    EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace thornbrake::cli
