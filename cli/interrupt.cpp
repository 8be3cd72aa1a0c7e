/*
 * Keeps the partial output files and helper processes in fixed tables of lock-free atomics, so the
 * SIGINT and SIGTERM handler can read them without locks or allocation. Take and Free claim and
 * release slots by compare-exchange, with zero or null marking a free slot. On a signal, the
 * handler kills and reaps the remembered helpers, unlinks the remembered files, ends an open
 * progress line and prints one line. It then re-raises the signal under its default action, so the
 * process ends as that signal ends it.
 */
#include "cli/interrupt.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <initializer_list>

namespace thornbrake::cli {
namespace {

// Lock-free, so the handler may read them at any moment.
std::atomic<bool> gProgressLineOpen{false};
static_assert(std::atomic<bool>::is_always_lock_free);
constexpr int kPartialSlots = 64;
std::atomic<const char*> gPartialFiles[kPartialSlots];
static_assert(std::atomic<const char*>::is_always_lock_free);
constexpr int kHelperSlots = 8;
std::atomic<int> gHelpers[kHelperSlots];  // 0: free
static_assert(std::atomic<int>::is_always_lock_free);

template <class T, std::size_t N>
bool Take(std::atomic<T> (&slots)[N], T value) {
    for (std::atomic<T>& slot : slots) {
        T empty{};
        if (slot.compare_exchange_strong(empty, value)) return true;
    }
    return false;
}

template <class T, std::size_t N>
void Free(std::atomic<T> (&slots)[N], T value) {
    for (std::atomic<T>& slot : slots) {
        T expected = value;
        if (slot.compare_exchange_strong(expected, T{})) return;
    }
}

void Say(const char* text, std::size_t size) {
    // Nothing to be done about a failed write from a signal handler.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, size);
}

// Only async-signal-safe calls from here on.
void OnInterrupt(int signal) {
    // Helpers are killed and reaped before the files are unlinked, so none can recreate one of
    // them.
    for (std::atomic<int>& slot : gHelpers) {
        if (const int pid = slot.load(); pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    for (std::atomic<const char*>& slot : gPartialFiles) {
        if (const char* path = slot.load()) ::unlink(path);
    }
    if (gProgressLineOpen.load()) Say("\n", 1);
    static constexpr char kLine[] = "thornbrake-sim: interrupted\n";
    Say(kLine, sizeof kLine - 1);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

void HandleInterrupts() { SetHandler(&OnInterrupt); }

void LeaveInterruptsToParent() { SetHandler(SIG_DFL); }

void SetProgressLineOpen(bool open) { gProgressLineOpen.store(open); }

BrokenPipesIgnored::BrokenPipesIgnored() {
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    // Kept so the destructor can put back the handler that was in place before.
    previous_ = previous.sa_handler;
}

BrokenPipesIgnored::~BrokenPipesIgnored() {
    struct sigaction restore = {};
    restore.sa_handler = previous_;
    ::sigaction(SIGPIPE, &restore, nullptr);
}

bool RememberPartialFile(const char* path) { return Take(gPartialFiles, path); }
void ForgetPartialFile(const char* path) { Free(gPartialFiles, path); }
bool RememberHelperProcess(int pid) { return Take(gHelpers, pid); }
void ForgetHelperProcess(int pid) { Free(gHelpers, pid); }

}  // namespace thornbrake::cli
