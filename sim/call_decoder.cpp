/*
 * Builds the messages for every way a call can break the protocol, naming operations as
 * DescribeOperation does. Calls that are fine go through the header's inline steps; Begin, Push
 * and Finish come here only when a step fails, and Refuse then finds which rule was broken. After
 * any failure the call is closed.
 */
#include "sim/call_decoder.h"

#include <fmt/format.h>

namespace thornbrake::sim {

std::string DescribeOperation(std::uint64_t id) {
    // The id prints as 16 uppercase hex digits, zero-padded: 0x2A becomes 0x000000000000002A.
    if (const OperationInfo* op = FindOperation(id)) return fmt::format("{} (0x{:016X})", op->name, id);
    return fmt::format("0x{:016X}", id);
}

bool CallDecoder::Begin(std::uint64_t id, std::string& error) {
    if (TryBegin(id)) return true;
    error = fmt::format("nativeInit({}) while the call of {} is still open: its nativeCall never came",
                        DescribeOperation(id), DescribeOperation(id_));
    // The new call is not opened either: its pushes are refused as having no nativeInit until the
    // next Begin.
    open_ = false;
    return false;
}

bool CallDecoder::PushWithoutInit(std::uint64_t slot, std::string& error) {
    error = fmt::format("nativePush64(0x{:016X}) without a nativeInit before it", slot);
    return false;
}

bool CallDecoder::Finish(DecodedCall& call, std::string& error) {
    const OperationInfo* op = open_ ? FindOperation(id_) : nullptr;
    // op is null both when no call is open and when the id is unknown; Refuse tells the two apart
    // by open_.
    if (op == nullptr || pushed_ != op->args.size() || !SlotsFit(*op)) return Refuse(op, error);
    open_ = false;
    call.op = op;
    call.slots = slots_.data();
    return true;
}

// Number slots carry their value in the low 32 bits of a zeroed slot; a text
// slot is a whole non-null address. Only an operation with a text argument
// needs the slots one by one.
bool CallDecoder::TextSlotsFit(const OperationInfo& op) const {
    for (std::size_t i = 0; i < pushed_; ++i) {
        // Bit i of textArgs marks argument i as text: with textArgs 0b10, slot 1 must be non-null
        // and slot 0 must be zero above its low 32 bits.
        const bool text = ((op.textArgs >> i) & 1u) != 0;
        if (text ? slots_[i] == 0 : (slots_[i] >> 32) != 0) return false;
    }
    return true;
}

bool CallDecoder::Refuse(const OperationInfo* op, std::string& error) {
    if (!open_) {
        error = "nativeCall without a nativeInit before it";
        return false;
    }
    open_ = false;
    if (op == nullptr) {
        error = fmt::format("unknown game operation 0x{:016X} ({} argument{} pushed)", id_, pushed_,
                            pushed_ == 1 ? "" : "s");
        return false;
    }
    if (pushed_ != op->args.size()) {
        error = fmt::format("{} takes {} argument{}, {} {} pushed", DescribeOperation(id_),
                            op->args.size(), op->args.size() == 1 ? "" : "s", pushed_,
                            pushed_ == 1 ? "was" : "were");
        return false;
    }
    // Positions in messages count from one, so a bad slots_[1] of three is reported as "argument 2
    // of 3".
    for (std::size_t i = 0; i < pushed_; ++i) {
        const std::uint64_t slot = slots_[i];
        if (op->args[i] == ArgKind::Text) {
            if (slot == 0) {
                error = fmt::format("{} argument {} of {}: text address is null",
                                    DescribeOperation(id_), i + 1, pushed_);
                return false;
            }
        } else if ((slot >> 32) != 0) {
            error = fmt::format(
                "{} argument {} of {}: slot 0x{:016X} has non-zero high 32 bits (values travel in "
                "the low 32 bits of a zeroed slot)",
                DescribeOperation(id_), i + 1, pushed_, slot);
            return false;
        }
    }
    return false;
}

}  // namespace thornbrake::sim
