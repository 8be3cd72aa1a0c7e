/*
 * Names trace records and keeps in-memory copies of them. Keep appends a record; for an operation
 * record it points each text argument at the trace's own copy of that text. The kept record
 * therefore stays readable after the caller's string is gone. Since hands out the tail from a
 * mark.
 */
#include "sim/trace.h"

namespace thornbrake::sim {

std::string_view RecordName(const CallRecord& record) {
    switch (record.kind) {
        case CallKind::Operation: return record.op != nullptr ? record.op->name : "?";
        case CallKind::Wait: return "scriptWait";
        case CallKind::ScriptRegister: return "scriptRegister";
        case CallKind::ScriptUnregister: return "scriptUnregister";
        case CallKind::KeyboardHandlerRegister: return "keyboardHandlerRegister";
        case CallKind::KeyboardHandlerUnregister: return "keyboardHandlerUnregister";
    }
    return "?";
}

const char* Trace::Intern(const char* text) {
    const std::string_view view(text);
    auto it = texts_.find(view);
    // Each distinct text is stored once, so repeated texts share one copy.
    if (it == texts_.end()) it = texts_.emplace(view).first;
    return it->c_str();
}

void Trace::Keep(const CallRecord& record) {
    records_.push_back(record);
    if (record.kind != CallKind::Operation || record.op == nullptr) return;
    CallRecord& kept = records_.back();
    for (std::size_t i = 0; i < kept.argCount; ++i) {
        if (record.op->args[i] == ArgKind::Text) {
            kept.args[i] = reinterpret_cast<std::uintptr_t>(
                Intern(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(kept.args[i]))));
        }
    }
}

std::span<const CallRecord> Trace::Since(std::size_t from) const {
    const std::span<const CallRecord> all = records_;
    // A mark past the end, as after Clear, gives an empty span instead of an out-of-range subspan.
    return from >= all.size() ? all.last(0) : all.subspan(from);
}

}  // namespace thornbrake::sim
