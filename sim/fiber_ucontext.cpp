// Fibers on POSIX ucontext, for the platforms without a stack switch of
// their own (fiber_x86_64.cpp). Every switch is announced to
// AddressSanitizer (fiber_sanitizer.h).
#include <ucontext.h>

#include <cstdlib>
#include <stdexcept>

#include "sim/fiber.h"
#include "sim/fiber_sanitizer.h"

namespace thornbrake::sim {

using fiber_sanitizer::FinishSwitch;
using fiber_sanitizer::StartSwitch;

struct Fiber::Impl {
    std::size_t stackBytes;
    std::unique_ptr<unsigned char[]> stack;
    ucontext_t context{};
    ucontext_t caller{};
    // The resumer's stack, as the sanitizer reports it, for switching back.
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
    void* fakeStack = nullptr;
};

Fiber::Fiber(Entry entry, void* argument, std::size_t stackBytes)
    : entry_(entry), argument_(argument), impl_(std::make_unique<Impl>()) {
    Impl& f = *impl_;
    f.stackBytes = stackBytes;
    f.stack.reset(new unsigned char[stackBytes]);
    if (getcontext(&f.context) != 0) throw std::runtime_error("getcontext failed");
    f.context.uc_stack.ss_sp = f.stack.get();
    f.context.uc_stack.ss_size = stackBytes;
    f.context.uc_link = nullptr;
    makecontext(&f.context, &Fiber::Run, 0);
}

Fiber::~Fiber() = default;

void Fiber::SwitchIn() {
    Impl& f = *impl_;
    void* hostFakeStack = nullptr;
    StartSwitch(&hostFakeStack, f.stack.get(), f.stackBytes);
    swapcontext(&f.caller, &f.context);
    FinishSwitch(hostFakeStack, nullptr, nullptr);
}

void Fiber::Entered() { FinishSwitch(nullptr, &impl_->callerBottom, &impl_->callerSize); }

void Fiber::LeaveForGood() {
    Impl& f = *impl_;
    // No fake stack to save: this stack is never entered again.
    StartSwitch(nullptr, f.callerBottom, f.callerSize);
    setcontext(&f.caller);
    std::abort();  // setcontext returns only when it failed
}

void Fiber::Yield() {
    Impl& f = *impl_;
    StartSwitch(&f.fakeStack, f.callerBottom, f.callerSize);
    swapcontext(&f.context, &f.caller);
    FinishSwitch(f.fakeStack, &f.callerBottom, &f.callerSize);
}

}  // namespace thornbrake::sim
