#include "interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <initializer_list>

#include "sim/partial_files.h"

namespace thornbrake::cli {
namespace {

std::atomic<bool> gProgressLineOpen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void Say(const char* text, std::size_t size) {
    // Nothing to be done about a failed write from a signal handler.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, size);
}

// Only async-signal-safe calls from here on.
void OnInterrupt(int signal) {
    sim::RemovePartialFiles();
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

}  // namespace thornbrake::cli
