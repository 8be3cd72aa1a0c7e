// What every fiber backend shares: which fiber runs, what Resume() accepts,
// and the fiber's first code around the backend's switches.
#include "sim/fiber.h"

#include <stdexcept>

namespace thornbrake::sim {
namespace {

Fiber* gCurrent = nullptr;

}  // namespace

bool Fiber::Finished() const { return finished_; }

Fiber* Fiber::Current() { return gCurrent; }

// The platforms start a fiber's code without a pointer of ours (makecontext
// passes only int arguments), so the fiber finds itself as the current one.
void Fiber::Run() {
    Fiber& self = *gCurrent;
    self.Entered();
    self.entry_(self.argument_);
    self.finished_ = true;
    self.LeaveForGood();
}

void Fiber::Resume() {
    if (gCurrent != nullptr) throw std::logic_error("Fiber::Resume from inside a fiber");
    if (finished_) throw std::logic_error("Fiber::Resume of a finished fiber");
    gCurrent = this;
    SwitchIn();
    gCurrent = nullptr;
}

}  // namespace thornbrake::sim
