// sim::Fiber on Windows' own fibers, for the Wine test host: the plugin's
// script runs on a fiber of its own, and every scriptWait switches back to
// the host thread, which becomes a fiber itself on the first switch.
#include <windows.h>
// winbase.h still defines an empty Yield() macro for 16-bit Windows, which
// would swallow Fiber::Yield.
#undef Yield

#include <stdexcept>

#include "sim/fiber.h"

namespace thornbrake::sim {
namespace {

// The host thread as a fiber; converted once, on first use. Only the test
// host's main thread resumes fibers, and it is no fiber before.
void* HostFiber() {
    static void* host = nullptr;
    if (host == nullptr) {
        host = ConvertThreadToFiber(nullptr);
        if (host == nullptr) throw std::runtime_error("ConvertThreadToFiber failed");
    }
    return host;
}

}  // namespace

struct Fiber::Impl {
    void* fiber = nullptr;
    void* caller = nullptr;
};

Fiber::Fiber(Entry entry, void* argument, std::size_t stackBytes)
    : entry_(entry), argument_(argument), impl_(std::make_unique<Impl>()) {
    // Reserve the whole stack, commit as it grows.
    impl_->fiber = CreateFiberEx(0, stackBytes, 0, [](void*) { Fiber::Run(); }, nullptr);
    if (impl_->fiber == nullptr) throw std::runtime_error("CreateFiberEx failed");
}

// A suspended fiber is deleted with its stack; it is never resumed again.
Fiber::~Fiber() { DeleteFiber(impl_->fiber); }

void Fiber::SwitchIn() {
    impl_->caller = HostFiber();
    SwitchToFiber(impl_->fiber);
}

void Fiber::Entered() {}

// The fiber's routine must never return, which would end the thread: once
// the entry is done it only ever switches back.
void Fiber::LeaveForGood() {
    for (;;) SwitchToFiber(impl_->caller);
}

void Fiber::Yield() { SwitchToFiber(impl_->caller); }

}  // namespace thornbrake::sim
