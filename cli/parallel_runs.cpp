/*
 * Runs a batch of indexed runs in forked child processes and gathers each run's figures back in
 * the parent. Each worker gets a pipe and takes every jobs-th index, writing one binary record per
 * run or a single failure record. The parent polls all pipes, appends what arrives to that
 * worker's buffer and parses complete records into results by index. Workers owns the children:
 * its destructor, or an explicit StopAll, closes pipes and kills and reaps whatever still runs, so
 * an exception on any path leaves no child behind.
 */
#include "cli/parallel_runs.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "cli/cli_errors.h"
#include "cli/interrupt.h"

namespace thornbrake::cli {
namespace {

// One message per run: its index, then its figures. A failure is an index of
// -1 followed by the message's length and text.
bool WriteAll(int fd, const void* data, std::size_t size) {
    // Loops until every byte is out, because a pipe write may take only part of the buffer; an
    // interrupted write is retried, and any other error or zero-byte write reports failure.
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Runs in the child only and never returns. Exit status 0 means every record was sent; 3 means a
// write failed; 2 means run threw and its message was sent as a failure record.
[[noreturn]] void WorkerMain(int fd, int first, int step, int runs, std::size_t figureCount,
                             const RunFigures& run) {
    int status = 0;
    try {
        for (int index = first; index < runs; index += step) {
            std::vector<double> figures = run(index);
            // Pads with zeros or truncates so every record is exactly figureCount doubles, which
            // the parent's fixed record size depends on.
            figures.resize(figureCount);
            std::int32_t tag = index;
            // Record layout: a 32-bit index, then figureCount doubles; with figureCount 4 that is
            // 4 + 32 = 36 bytes.
            if (!WriteAll(fd, &tag, sizeof tag) ||
                !WriteAll(fd, figures.data(), figures.size() * sizeof(double))) {
                // A failed write usually means the parent has closed its end; the nonzero status
                // makes the parent count this worker as stopped early.
                status = 3;
                break;
            }
        }
    } catch (const std::exception& error) {
        const std::string message = ErrorLine(error);
        // A negative index marks a failure record: tag -1, a 32-bit length, then that many bytes
        // of text.
        const std::int32_t tag = -1;
        const auto length = static_cast<std::int32_t>(message.size());
        WriteAll(fd, &tag, sizeof tag);
        WriteAll(fd, &length, sizeof length);
        WriteAll(fd, message.data(), message.size());
        status = 2;
    }
    ::close(fd);
    // Leave without the parent's atexit handlers and stdio buffers.
    ::_exit(status);
}

// A child's pid and the read end of its pipe; fd becomes -1 once closed, and buffer holds bytes
// not yet parsed into whole records.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
    bool reaped = false;
};

// The started workers. Whatever ends the batch early (a failed run, a failed
// fork, an error while waiting) kills and reaps those still running, so no
// child outlives the call.
class Workers {
public:
    ~Workers() { StopAll(); }

    std::vector<Worker> list;

    // Waits for one worker to end; true when it finished cleanly.
    static bool Reap(Worker& w) {
        int status = 0;
        // Retries only when interrupted by a signal.
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        w.reaped = true;
        // Only a normal exit with status 0 counts as clean; a killed worker or status 2 or 3 does
        // not.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    void StopAll() {
        for (Worker& w : list) {
            if (w.fd >= 0) ::close(w.fd);
            w.fd = -1;
            if (w.reaped) continue;
            ::kill(w.pid, SIGKILL);
            Reap(w);
        }
    }
};

// Takes every complete message from a worker's buffer; a failed run's
// message goes to `failure`.
void TakeMessages(Worker& w, std::size_t figureCount, std::vector<std::vector<double>>& results, int& done,
                  std::string& failure) {
    // Records are parsed in place from the buffer's front; any partial record stays buffered until
    // the next read completes it.
    const std::size_t recordSize = sizeof(std::int32_t) + figureCount * sizeof(double);
    for (;;) {
        if (w.buffer.size() < sizeof(std::int32_t)) return;
        std::int32_t tag = 0;
        std::memcpy(&tag, w.buffer.data(), sizeof tag);
        if (tag < 0) {
            if (w.buffer.size() < 2 * sizeof(std::int32_t)) return;
            std::int32_t length = 0;
            std::memcpy(&length, w.buffer.data() + sizeof tag, sizeof length);
            const std::size_t total = 2 * sizeof(std::int32_t) + static_cast<std::size_t>(length);
            if (w.buffer.size() < total) return;
            // The failure record is left in the buffer and parsing stops, since the batch ends on
            // the first failure.
            failure = w.buffer.substr(2 * sizeof(std::int32_t), static_cast<std::size_t>(length));
            return;
        }
        if (w.buffer.size() < recordSize) return;
        // at() throws std::out_of_range for an index outside 0..runs-1.
        std::vector<double>& figures = results.at(static_cast<std::size_t>(tag));
        figures.resize(figureCount);
        std::memcpy(figures.data(), w.buffer.data() + sizeof tag, figureCount * sizeof(double));
        w.buffer.erase(0, recordSize);
        ++done;
    }
}

}  // namespace

int CoreCount() {
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<int>(cores) : 1;
}

std::vector<std::vector<double>> RunInWorkers(int runs, int jobs, std::size_t figureCount,
                                              const RunFigures& run, const Progress& progress) {
    std::vector<std::vector<double>> results(static_cast<std::size_t>(runs));
    if (runs <= 0) return results;
    // Clamps the worker count to 1..runs: 3 runs with 8 jobs start 3 workers, and 0 jobs start 1.
    jobs = std::max(1, std::min(jobs, runs));
    // Flushes every stdio stream before forking, so no buffered output is copied into each child,
    // where a flush in the child would print it again.
    std::fflush(nullptr);

    Workers workers;
    workers.list.reserve(static_cast<std::size_t>(jobs));
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
        const pid_t pid = ::fork();
        if (pid < 0) {
            const int error = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(error));
        }
        if (pid == 0) {
            // The child drops the read end and the read ends of workers started before it.
            LeaveInterruptsToParent();
            ::close(fds[0]);
            for (const Worker& w : workers.list) ::close(w.fd);
            WorkerMain(fds[1], k, jobs, runs, figureCount, run);
        }
        ::close(fds[1]);
        workers.list.push_back({pid, fds[0], {}, false});
    }

    int done = 0;
    std::string failure;
    std::vector<pollfd> polls;
    while (failure.empty()) {
        polls.clear();
        for (const Worker& w : workers.list) {
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        }
        // Every pipe has closed, so every worker has ended.
        if (polls.empty()) break;
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("waiting for the workers failed: ") + std::strerror(errno));
        }
        for (const pollfd& p : polls) {
            // Once a failure is set, the rest of this poll round is skipped. A hang-up or error is
            // handled by the read below, which then returns 0 or fails.
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0 || !failure.empty()) continue;
            Worker* w = nullptr;
            for (Worker& candidate : workers.list) {
                if (candidate.fd == p.fd) w = &candidate;
            }
            char chunk[4096];
            const ssize_t got = ::read(w->fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ::close(w->fd);
                w->fd = -1;
                // End of file means the worker closed its pipe; its exit status tells a finished
                // worker from one that died.
                if (!Workers::Reap(*w)) failure = "a worker process stopped before finishing its runs";
                continue;
            }
            w->buffer.append(chunk, static_cast<std::size_t>(got));
            const int before = done;
            TakeMessages(*w, figureCount, results, done, failure);
            // Progress is called only when at least one record completed in this read, with the
            // running total.
            if (progress && done != before) progress(done, runs);
        }
    }
    // A failure ends the batch at once: the other workers' runs are not wanted.
    workers.StopAll();
    if (!failure.empty()) throw WordedError(failure);
    // Catches workers that exited cleanly without sending all of their share's records.
    if (done != runs) throw std::runtime_error("a worker process stopped before finishing its runs");
    return results;
}

}  // namespace thornbrake::cli
