/*
 * Lays out host calls, either from a recording or added by hand, as a flat list of steps plus one
 * array of every pushed slot, then replays them in order. Each step is one game operation with its
 * push count, or one wait. Issue walks the slots with a single pointer, so slots_ must hold the
 * pushes in step order.
 */
#include "bench/host_call_replay.h"

#include <stdexcept>
#include <string>

namespace thornbrake::bench {

HostCallReplay::HostCallReplay(const std::vector<HostCall>& recording) {
    bool inCall = false;
    for (std::size_t i = 0; i < recording.size(); ++i) {
        const HostCall& call = recording[i];
        // Push and Call are only accepted inside a call, and Init and Wait only outside one: Init,
        // Push, Push, Call makes one step with two pushes, while a Push with no Init before it
        // throws.
        const bool expectInCall = call.kind == HostCall::Kind::Push || call.kind == HostCall::Kind::Call;
        if (expectInCall != inCall) {
            throw std::invalid_argument("host call " + std::to_string(i) +
                                        " is out of the init, push, call order");
        }
        switch (call.kind) {
            case HostCall::Kind::Init:
                steps_.push_back({call.value, 0, 0});
                inCall = true;
                break;
            case HostCall::Kind::Push:
                slots_.push_back(call.value);
                // steps_.back() is the step opened by the last Init, which the order check
                // guarantees exists.
                ++steps_.back().pushCount;
                break;
            case HostCall::Kind::Call:
                inCall = false;
                break;
            case HostCall::Kind::Wait:
                AddWait(static_cast<std::uint32_t>(call.value));
                break;
        }
    }
    // A trailing Init without its Call is rejected as well.
    if (inCall) throw std::invalid_argument("the recording ends inside a game-operation call");
}

void HostCallReplay::AddOperation(std::uint64_t operation, std::span<const std::uint64_t> slots) {
    steps_.push_back({operation, static_cast<std::uint32_t>(slots.size()), 0});
    slots_.insert(slots_.end(), slots.begin(), slots.end());
}

void HostCallReplay::AddWait(std::uint32_t milliseconds) { steps_.push_back({0, 0, milliseconds}); }

std::uint64_t HostCallReplay::Issue() const {
    std::uint64_t folded = 0;
    const std::uint64_t* slot = slots_.data();
    for (const Step& step : steps_) {
        if (step.operation == 0) {
            // A step with operation 0 is a wait.
            thornbrake_minimal_scriptWait(step.waitMs);
            continue;
        }
        thornbrake_minimal_nativeInit(step.operation);
        for (std::uint32_t i = 0; i < step.pushCount; ++i) thornbrake_minimal_nativePush64(*slot++);
        // Only the first result slot of each call is folded in, by XOR.
        folded ^= *thornbrake_minimal_nativeCall();
    }
    return folded;
}

std::size_t HostCallReplay::OperationCount() const {
    std::size_t count = 0;
    // Steps with operation 0 are waits; every other step counts.
    for (const Step& step : steps_) count += step.operation != 0;
    return count;
}

}  // namespace thornbrake::bench
