// Fibers on emscripten's own fibers. WebAssembly has no stack switching of
// its own: emscripten_fiber_swap unwinds the current wasm stack into a buffer
// and rewinds the other one (Asyncify), so the module is linked with
// -sASYNCIFY. Each fiber therefore owns two memory areas: the C stack its
// frames live on and the buffer its unwound wasm call stack is saved to.
#include <emscripten/fiber.h>

#include <cstdlib>

#include "sim/fiber.h"

namespace thornbrake::sim {
namespace {

// Enough for the script's deepest chain of calls between two waits.
constexpr std::size_t kAsyncifyStackBytes = std::size_t{64} << 10;

}  // namespace

struct Fiber::Impl {
    std::unique_ptr<unsigned char[]> cStack;
    std::unique_ptr<unsigned char[]> asyncifyStack;
    emscripten_fiber_t context{};
    // The resumer: the main context the first time it is used, kept as a
    // fiber record so that Yield() can swap back into it.
    emscripten_fiber_t caller{};
    std::unique_ptr<unsigned char[]> callerAsyncifyStack;
};

Fiber::Fiber(Entry entry, void* argument, std::size_t stackBytes)
    : entry_(entry), argument_(argument), impl_(std::make_unique<Impl>()) {
    Impl& f = *impl_;
    f.cStack.reset(new unsigned char[stackBytes]);
    f.asyncifyStack.reset(new unsigned char[kAsyncifyStackBytes]);
    f.callerAsyncifyStack.reset(new unsigned char[kAsyncifyStackBytes]);
    emscripten_fiber_init(
        &f.context, [](void*) { Fiber::Run(); }, nullptr, f.cStack.get(), stackBytes,
        f.asyncifyStack.get(), kAsyncifyStackBytes);
    emscripten_fiber_init_from_current_context(&f.caller, f.callerAsyncifyStack.get(),
                                               kAsyncifyStackBytes);
}

Fiber::~Fiber() = default;

void Fiber::SwitchIn() { emscripten_fiber_swap(&impl_->caller, &impl_->context); }

void Fiber::Entered() {}

// Returning from a fiber's entry function is not allowed: switch back for
// good, this stack is never entered again.
void Fiber::LeaveForGood() {
    emscripten_fiber_swap(&impl_->context, &impl_->caller);
    std::abort();  // a finished fiber is never resumed
}

void Fiber::Yield() { emscripten_fiber_swap(&impl_->context, &impl_->caller); }

}  // namespace thornbrake::sim
