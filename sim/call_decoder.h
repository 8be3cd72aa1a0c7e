// The host's side of one game-operation call: nativeInit, nativePush64 per
// argument, nativeCall. It checks the call against the operation table and
// hands the world a decoded call, or says precisely what was wrong.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/float_bits.h"
#include "sim/operation_table.h"

namespace thornbrake::sim {

// A call that matched its operation: the raw slots, read through the kinds
// the table gives. Only the low 32 bits of a number slot carry the value. The
// slots are the decoder's: valid until its next call begins.
struct DecodedCall {
    const OperationInfo* op = nullptr;
    const std::uint64_t* slots = nullptr;  // op->args.size() of them

    std::int32_t Int(std::size_t i) const { return static_cast<std::int32_t>(Low(i)); }
    std::uint32_t Model(std::size_t i) const { return Low(i); }
    float Float(std::size_t i) const { return FloatFromBits(Low(i)); }
    const char* Text(std::size_t i) const {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots[i]));
    }

private:
    std::uint32_t Low(std::size_t i) const { return static_cast<std::uint32_t>(slots[i]); }
};

class CallDecoder {
public:
    // Each returns false and fills `error` when the plugin broke the call
    // protocol or the packing rules; the call is then abandoned.
    bool Begin(std::uint64_t id, std::string& error);
    bool Push(std::uint64_t slot, std::string& error) {
        if (!open_) return PushWithoutInit(slot, error);
        // Past the capacity only counted: the call is refused for its count.
        if (!TryPush(slot)) ++pushed_;
        return true;
    }
    // The steps as they go when nothing is wrong, inline for the seam: false
    // (and nothing changed) when the step needs Begin or Push to judge it.
    bool TryBegin(std::uint64_t id) {
        if (open_) return false;
        open_ = true;
        id_ = id;
        pushed_ = 0;
        pushedBits_ = 0;
        return true;
    }
    bool TryPush(std::uint64_t slot) {
        if (!open_ || pushed_ >= kSlotCapacity) return false;
        slots_[pushed_++] = slot;
        pushedBits_ |= slot;
        return true;
    }
    bool Finish(DecodedCall& call, std::string& error);

    bool CallOpen() const { return open_; }

private:
    bool PushWithoutInit(std::uint64_t slot, std::string& error);
    // Whether the pushed slots are what the operation's kinds allow: number
    // slots zeroed above their low 32 bits (all pushed slots or-ed together
    // tell), text slots not null (looked at one by one).
    bool SlotsFit(const OperationInfo& op) const {
        return op.textArgs == 0 ? (pushedBits_ >> 32) == 0 : TextSlotsFit(op);
    }
    bool TextSlotsFit(const OperationInfo& op) const;
    // Fills `error` with what is wrong with the finished call and closes it;
    // returns false. Out of line, so a call that is fine pays nothing for
    // the messages.
    [[gnu::cold, gnu::noinline]] bool Refuse(const OperationInfo* op, std::string& error);

    // More than any operation takes, so a surplus can be counted and reported.
    static constexpr std::size_t kSlotCapacity = 16;

    bool open_ = false;
    std::uint64_t id_ = 0;
    std::size_t pushed_ = 0;
    std::array<std::uint64_t, kSlotCapacity> slots_{};
    // Every slot pushed, or-ed together: when its high half is zero, every
    // number slot is zeroed above its value without looking at each.
    std::uint64_t pushedBits_ = 0;
};

// "IsModelNear (0xBFA48E2FF417213F)", or the bare identifier when unknown.
std::string DescribeOperation(std::uint64_t id);

}  // namespace thornbrake::sim
