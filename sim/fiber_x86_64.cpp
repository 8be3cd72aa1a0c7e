// Fibers on x86-64 with the System V calling convention (Linux): a stack
// switch of a few instructions that keeps what the convention has a callee
// keep (rbx, rbp, r12 to r15, the SSE control and status register, the x87
// control word). swapcontext also saves and restores the signal mask, a
// system call on every switch, twice a frame; nothing here changes the mask.
// Every switch is announced to AddressSanitizer (fiber_sanitizer.h).
#include <cstdint>
#include <cstdlib>

#include "sim/fiber.h"
#include "sim/fiber_sanitizer.h"

// Saves the callee-saved state on the current stack, stores the stack
// pointer in *saveStack, switches to loadStack and restores what a previous
// switch (or the fiber's first frame) saved there.
extern "C" void thornbrake_fiber_switch(void** saveStack, void* loadStack);

asm(R"(
    .text
    .p2align 4
    .globl thornbrake_fiber_switch
    .hidden thornbrake_fiber_switch
    .type thornbrake_fiber_switch, @function
thornbrake_fiber_switch:
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .size thornbrake_fiber_switch, .-thornbrake_fiber_switch
)");

namespace thornbrake::sim {

using fiber_sanitizer::FinishSwitch;
using fiber_sanitizer::StartSwitch;

struct Fiber::Impl {
    std::size_t stackBytes;
    std::unique_ptr<unsigned char[]> stack;
    void* fiberStack = nullptr;   // where the fiber's state is saved while it is switched out
    void* callerStack = nullptr;  // where the resumer's state is saved while the fiber runs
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
    // The fiber's first frame, as a switch would have saved it: the control
    // words of this thread, six zeroed registers, and Run as the address the
    // switch returns to. Above it a null return address for Run, which never
    // returns; Run starts with the stack pointer 8 past a 16-byte boundary,
    // as after a call.
    const auto top = (reinterpret_cast<std::uintptr_t>(f.stack.get()) + stackBytes) & ~std::uintptr_t{15};
    auto* frame = reinterpret_cast<std::uint64_t*>(top) - 9;
    std::uint32_t mxcsr = 0;
    std::uint16_t x87 = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(x87));
    frame[0] = mxcsr | (std::uint64_t{x87} << 32);
    for (int i = 1; i <= 6; ++i) frame[i] = 0;
    frame[7] = reinterpret_cast<std::uint64_t>(&Fiber::Run);
    frame[8] = 0;
    f.fiberStack = frame;
}

Fiber::~Fiber() = default;

void Fiber::SwitchIn() {
    Impl& f = *impl_;
    void* hostFakeStack = nullptr;
    StartSwitch(&hostFakeStack, f.stack.get(), f.stackBytes);
    thornbrake_fiber_switch(&f.callerStack, f.fiberStack);
    FinishSwitch(hostFakeStack, nullptr, nullptr);
}

void Fiber::Entered() { FinishSwitch(nullptr, &impl_->callerBottom, &impl_->callerSize); }

void Fiber::LeaveForGood() {
    Impl& f = *impl_;
    // No fake stack to save: this stack is never entered again.
    StartSwitch(nullptr, f.callerBottom, f.callerSize);
    void* abandoned = nullptr;
    thornbrake_fiber_switch(&abandoned, f.callerStack);
    std::abort();  // a finished fiber is never resumed
}

void Fiber::Yield() {
    Impl& f = *impl_;
    StartSwitch(&f.fakeStack, f.callerBottom, f.callerSize);
    thornbrake_fiber_switch(&f.fiberStack, f.callerStack);
    FinishSwitch(f.fakeStack, &f.callerBottom, &f.callerSize);
}

}  // namespace thornbrake::sim
