// Fibers on emscripten's own fibers. WebAssembly has no stack switching of
// its own: emscripten_fiber_swap unwinds the current wasm stack into a buffer
// and rewinds the other one (Asyncify), so the module is linked with
// -sASYNCIFY. Each fiber therefore owns two memory areas: the C stack its
// frames live on and the buffer its unwound wasm call stack is saved to.
#include <emscripten/fiber.h>

#include <stdexcept>

#include "sim/fiber.h"

namespace thornbrake::sim {
namespace {

// Enough for the script's deepest chain of calls between two waits.
constexpr std::size_t kAsyncifyStackBytes = std::size_t{64} << 10;

Fiber* gCurrent = nullptr;

}  // namespace

struct Fiber::Impl {
    Entry entry;
    void* argument;
    std::unique_ptr<unsigned char[]> cStack;
    std::unique_ptr<unsigned char[]> asyncifyStack;
    emscripten_fiber_t context{};
    // The resumer: the main context the first time it is used, kept as a
    // fiber record so that Yield() can swap back into it.
    emscripten_fiber_t caller{};
    std::unique_ptr<unsigned char[]> callerAsyncifyStack;
    bool finished = false;
};

Fiber::Fiber(Entry entry, void* argument, std::size_t stackBytes)
    : impl_(std::make_unique<Impl>()) {
    Impl& f = *impl_;
    f.entry = entry;
    f.argument = argument;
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

bool Fiber::Finished() const { return impl_->finished; }

Fiber* Fiber::Current() { return gCurrent; }

// The first code on the fiber's stack; the fiber finds itself as the current
// one, as the ucontext backend does.
void Fiber::Run() {
    Impl& f = *gCurrent->impl_;
    f.entry(f.argument);
    f.finished = true;
    // Never returns here: this stack is never entered again. Returning from
    // a fiber's entry function is not allowed, so switch back for good.
    emscripten_fiber_swap(&f.context, &f.caller);
}

void Fiber::Resume() {
    Impl& f = *impl_;
    if (gCurrent != nullptr) throw std::logic_error("Fiber::Resume from inside a fiber");
    if (f.finished) throw std::logic_error("Fiber::Resume of a finished fiber");
    gCurrent = this;
    emscripten_fiber_swap(&f.caller, &f.context);
    gCurrent = nullptr;
}

void Fiber::Yield() {
    Impl& f = *impl_;
    emscripten_fiber_swap(&f.context, &f.caller);
}

}  // namespace thornbrake::sim
