/*
 * Keeps two fixed tables of lock-free atomic slots, one of file paths and one of helper process
 * ids, which registration fills and clears by compare-exchange, so a signal handler can read them
 * at any moment without locks. The first registration installs a SIGINT and SIGTERM handler that
 * kills and reaps the helpers, unlinks the files and re-raises the signal.
 */
#include "sim/partial_files.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <initializer_list>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace thornbrake::sim {
namespace {

// Lock-free pointers, so the handler may read them at any moment.
constexpr int kSlots = 64;
std::atomic<const char*> gPaths[kSlots];
static_assert(std::atomic<const char*>::is_always_lock_free);
constexpr int kHelperSlots = 8;
std::atomic<int> gHelpers[kHelperSlots];  // 0: free
static_assert(std::atomic<int>::is_always_lock_free);

#if !defined(_WIN32)
void RemoveAndStop(int signal) {
    RemovePartialFiles();
    // Ends as the signal would have ended the process (exit status 128 + signal).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallOnce() {
    static const bool installed = [] {
        for (const int signal : {SIGINT, SIGTERM}) {
            struct sigaction current = {};
            // A signal whose state cannot be read, or whose handler is not the default (the
            // program's own, or SIG_IGN), is left as it is.
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction handler = {};
            handler.sa_handler = &RemoveAndStop;
            sigemptyset(&handler.sa_mask);
            sigaction(signal, &handler, nullptr);
        }
        return true;
    }();
    (void)installed;
}
#else
// The Windows build is a test host run under Wine: no handler there.
void InstallOnce() {}
#endif

}  // namespace

bool RememberPartialFile(const char* path) {
    InstallOnce();
    for (std::atomic<const char*>& slot : gPaths) {
        const char* empty = nullptr;
        // Takes the first free slot; the same path remembered twice takes two slots, and each
        // ForgetPartialFile call clears one of them.
        if (slot.compare_exchange_strong(empty, path)) return true;
    }
    return false;
}

void ForgetPartialFile(const char* path) {
    for (std::atomic<const char*>& slot : gPaths) {
        const char* expected = path;
        // Compares pointers, not text: only a slot holding the very pointer given to
        // RememberPartialFile is cleared, and only the first such slot.
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

bool RememberHelperProcess(int pid) {
    InstallOnce();
    for (std::atomic<int>& slot : gHelpers) {
        int empty = 0;
        if (slot.compare_exchange_strong(empty, pid)) return true;
    }
    return false;
}

void ForgetHelperProcess(int pid) {
    for (std::atomic<int>& slot : gHelpers) {
        int expected = pid;
        if (slot.compare_exchange_strong(expected, 0)) return;
    }
}

void RemovePartialFiles() {
#if !defined(_WIN32)
    for (std::atomic<int>& slot : gHelpers) {
        if (const int pid = slot.load(); pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
#endif
    for (std::atomic<const char*>& slot : gPaths) {
        if (const char* path = slot.load()) {
#if !defined(_WIN32)
            ::unlink(path);
#else
            std::remove(path);
#endif
        }
    }
}

}  // namespace thornbrake::sim
