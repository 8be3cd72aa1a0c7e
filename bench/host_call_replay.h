// The floor of a stretch of play: exactly the host calls it made (same
// identifiers, same pushed slots, same count, same waits), issued from a flat
// list to the minimal host with nothing of the plugin or a world in between.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bench/minimal_host.h"

namespace thornbrake::bench {

class HostCallReplay {
public:
    HostCallReplay() = default;
    // Lays out a recording of the minimal host as a replay; throws
    // std::invalid_argument when the calls are not whole game-operation
    // calls and waits.
    explicit HostCallReplay(const std::vector<HostCall>& recording);

    // Appends one game-operation call with its pushed slots, or one wait.
    void AddOperation(std::uint64_t operation, std::span<const std::uint64_t> slots);
    void AddWait(std::uint32_t milliseconds);

    // Issues every call in order to the minimal host. Returns the first
    // result slots folded together, so the caller can keep the reads from
    // being optimised away.
    std::uint64_t Issue() const;

    std::size_t OperationCount() const;
    std::size_t WaitCount() const { return steps_.size() - OperationCount(); }

private:
    // One game-operation call or one wait.
    struct Step {
        std::uint64_t operation;  // 0 for a wait
        std::uint32_t pushCount;
        std::uint32_t waitMs;
    };
    std::vector<Step> steps_;
    std::vector<std::uint64_t> slots_;  // every pushed slot, in order
};

}  // namespace thornbrake::bench
