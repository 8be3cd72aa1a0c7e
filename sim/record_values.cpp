/*
 * Turns a call record's argument and result slots into text, reading each slot by the kind the
 * operation table gives for it. Numbers use only a slot's low 32 bits: Int and Bool as signed,
 * Model as unsigned, Float by reinterpreting the bits; a Text slot is read as a whole pointer. The
 * style changes only how floats are written.
 */
#include "sim/record_values.h"

#include <cstdint>

#include "sim/float_bits.h"
#include "sim/text/escape.h"
#include "sim/value_format.h"

namespace thornbrake::sim {
namespace {

std::uint32_t Low(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

void AppendSlotFloat(std::string& out, std::uint64_t slot, ValueStyle style) {
    AppendFloat(out, FloatFromBits(Low(slot)), style == ValueStyle::Json);
}

void AppendArg(std::string& out, ArgKind kind, std::uint64_t slot, ValueStyle style) {
    switch (kind) {
        case ArgKind::Int: AppendInt(out, static_cast<std::int32_t>(Low(slot))); break;
        case ArgKind::Model: AppendInt(out, Low(slot)); break;
        case ArgKind::Float: AppendSlotFloat(out, slot, style); break;
        case ArgKind::Text: {
            // All 64 bits are the address; a null address is written as a bare null instead of
            // being read.
            const char* chars = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
            if (chars == nullptr) {
                out += "null";
            } else {
                text::AppendEscaped(out, chars, text::EscapeFor::JsonString);
            }
            break;
        }
    }
}

}  // namespace

void AppendArgs(std::string& out, const CallRecord& record, ValueStyle style) {
    for (std::size_t i = 0; i < record.argCount; ++i) {
        if (i > 0) out += ", ";
        // A wait's arguments are not looked up in the table; each prints as its low 32 bits,
        // unsigned, so a wait of 5000 ms prints 5000.
        if (record.kind == CallKind::Wait) {
            AppendInt(out, Low(record.args[i]));
        } else if (record.op != nullptr) {
            AppendArg(out, record.op->args[i], record.args[i], style);
        }
    }
}

bool HasResult(const CallRecord& record) {
    return record.kind == CallKind::Operation && record.op != nullptr &&
           record.op->result != ResultKind::None;
}

void AppendResult(std::string& out, const CallRecord& record, ValueStyle style) {
    if (!HasResult(record)) {
        out += "null";
        return;
    }
    switch (record.op->result) {
        case ResultKind::None: out += "null"; break;
        case ResultKind::Int:
        case ResultKind::Bool: AppendInt(out, static_cast<std::int32_t>(Low(record.result[0]))); break;
        case ResultKind::Float: AppendSlotFloat(out, record.result[0], style); break;
        // A Position fills three result slots, written in order as a bracketed list of three
        // floats.
        case ResultKind::Position:
            out += '[';
            AppendSlotFloat(out, record.result[0], style);
            out += ", ";
            AppendSlotFloat(out, record.result[1], style);
            out += ", ";
            AppendSlotFloat(out, record.result[2], style);
            out += ']';
            break;
    }
}

}  // namespace thornbrake::sim
