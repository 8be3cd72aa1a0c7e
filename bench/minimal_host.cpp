/*
 * Answers the plugin's host calls from fixed values with as little work as possible, keeping all
 * state in the one global gHost. A call is nativeInit, then nativePush64 for each argument, then
 * nativeCall, which returns a pointer to three answer slots. Those slots come from a direct-mapped
 * table that SetHostAnswers fills. Each call and wait can be appended to a vector set by
 * RecordHostCallsInto, waits are handed to an optional hook, and the registered script routine is
 * kept for the benchmark to run.
 */
#include "bench/minimal_host.h"

#include <array>
#include <bit>
#include <cstring>

namespace thornbrake::bench {
namespace {

// Every identifier the plugin uses, so that an unknown one is recognisable.
constexpr std::array<std::uint64_t, 25> kOperations = {
    op::kGetPlayerCharacter, op::kGetPlayerIndex,      op::kGetMount,
    op::kGetEntityPosition,  op::kRandomIntInRange,    op::kGetEntitySpeed,
    op::kGetEntityHealth,    op::kGetCharacterStamina, op::kIsCharacterOnMount,
    op::kIsModelNear,        op::kModelVetoQuery,      op::kMissionQueryA,
    op::kMissionQueryB,      op::kIsPlayerDead,        op::kIsPlayerControlOn,
    op::kApplyDamageToCharacter, op::kChangeCharacterStamina, op::kChangeDeadEye,
    op::kSetCoreValue,       op::kPlayPain,            op::kSetMood,
    op::kClearMood,          op::kMountHurtResponse,   op::kMountFinalResponse,
    op::kTripCharacter,
};

// The answers live in a direct-mapped table indexed by seven bits of the
// identifier, so finding one costs a shift, a mask and one comparison: the
// host must be as cheap as it can be for the pass/floor ratio to mean much.
constexpr std::size_t kTableBits = 7;
// 128 entries, one for each value of a seven-bit window.
constexpr std::size_t kTableSize = std::size_t{1} << kTableBits;

// Takes seven bits starting at shift: with shift 3, operation 760 gives 760 >> 3 = 95, and 95 &
// 127 = 95.
constexpr std::size_t IndexAt(std::uint64_t operation, unsigned shift) {
    return static_cast<std::size_t>(operation >> shift) & (kTableSize - 1);
}

// True when no two listed identifiers share a table entry at this shift.
constexpr bool DistinctAt(unsigned shift) {
    std::array<bool, kTableSize> used{};
    for (const std::uint64_t operation : kOperations) {
        const std::size_t index = IndexAt(operation, shift);
        if (used[index]) return false;
        used[index] = true;
    }
    return true;
}

// Tries shifts 0 to 57, the last at which a seven-bit window still fits in 64 bits, and returns
// the first that keeps all 25 identifiers apart; 64 means none did.
constexpr unsigned FindShift() {
    for (unsigned shift = 0; shift + kTableBits <= 64; ++shift) {
        if (DistinctAt(shift)) return shift;
    }
    return 64;
}

constexpr unsigned kShift = FindShift();
// Checked at compile time, so an identifier that collides stops the build.
static_assert(kShift < 64, "no seven-bit window tells the identifiers apart");

// Each entry holds the identifier it answers, so nativeCall can tell a hit from another identifier
// that maps to the same index.
struct Answer {
    std::uint64_t operation = 0;
    std::uint64_t slots[3] = {};
};

constexpr std::size_t kMaxPushes = 8;

struct HostState {
    std::array<Answer, kTableSize> table{};
    std::uint64_t operation = 0;
    // Pushes past kMaxPushes are still recorded but not kept.
    std::uint64_t pushes[kMaxPushes] = {};
    std::size_t pushCount = 0;
    ModelHash nearModel = 0;
    std::uint64_t nearRadiusSlot = 0;
    std::uint64_t probeResult[3] = {};
    // Never written, so an unknown operation reads three zero slots.
    std::uint64_t noAnswer[3] = {};
    std::vector<HostCall>* recording = nullptr;
    WaitHook waitHook = nullptr;
    ScriptRoutine script = nullptr;
};

// constinit makes gHost constant-initialised, so it holds its defaults before any dynamic
// initialiser can call in.
constinit HostState gHost{};

// Going through uint32_t fills only the low 32 bits: -1 becomes 0xFFFFFFFF rather than all 64 bits
// set.
std::uint64_t IntSlot(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint64_t FloatSlot(float value) { return std::bit_cast<std::uint32_t>(value); }

// Sets only the first slot; the others stay 0 from the reset in SetHostAnswers.
void Answer1(std::uint64_t operation, std::uint64_t slot) {
    Answer& entry = gHost.table[IndexAt(operation, kShift)];
    entry.slots[0] = slot;
}

void AnswerPosition(std::uint64_t operation, const WorldPosition& p) {
    Answer& entry = gHost.table[IndexAt(operation, kShift)];
    entry.slots[0] = FloatSlot(p.x);
    entry.slots[1] = FloatSlot(p.y);
    entry.slots[2] = FloatSlot(p.z);
}

// Kept out of line so that, with recording off, a host call costs one
// predictable test and nothing else.
[[gnu::noinline, gnu::cold]] void Append(HostCall::Kind kind, std::uint64_t value) {
    gHost.recording->push_back({kind, value});
}

inline void Record(HostCall::Kind kind, std::uint64_t value) {
    if (gHost.recording != nullptr) [[unlikely]] Append(kind, value);
}

}  // namespace

void SetHostAnswers(const HostAnswers& a) {
    // Clearing first drops any earlier answers; every listed identifier then gets an entry, so an
    // operation given no value below answers with zero slots from its own entry.
    gHost.table = {};
    for (const std::uint64_t operation : kOperations) {
        gHost.table[IndexAt(operation, kShift)].operation = operation;
    }
    Answer1(op::kGetPlayerCharacter, IntSlot(a.character));
    Answer1(op::kGetPlayerIndex, IntSlot(a.playerIndex));
    Answer1(op::kGetMount, IntSlot(a.mount));
    Answer1(op::kRandomIntInRange, IntSlot(a.randomInt));
    Answer1(op::kGetCharacterStamina, FloatSlot(a.stamina));
    Answer1(op::kIsCharacterOnMount, a.onMount ? 1 : 0);
    Answer1(op::kMissionQueryA, a.inMission ? 1 : 0);
    Answer1(op::kIsPlayerControlOn, a.playerControlOn ? 1 : 0);
    AnswerPosition(op::kGetEntityPosition, a.position);
    Answer1(op::kGetEntitySpeed, FloatSlot(a.speed));
    Answer1(op::kGetEntityHealth, IntSlot(a.health));
    // kIsModelNear is answered in nativeCall by checking its arguments, not from the table.
    gHost.nearModel = a.nearModel;
    gHost.nearRadiusSlot = FloatSlot(a.nearRadius);
}

// nullptr turns recording off; the vector is not owned, and it must outlive the recording.
void RecordHostCallsInto(std::vector<HostCall>* calls) { gHost.recording = calls; }

void SetWaitHook(WaitHook hook) { gHost.waitHook = hook; }

ScriptRoutine RegisteredScript() { return gHost.script; }

}  // namespace thornbrake::bench

using thornbrake::bench::gHost;
using thornbrake::bench::HostCall;

extern "C" {

void thornbrake_minimal_scriptRegister(thornbrake::ModuleHandle, thornbrake::ScriptRoutine script) {
    gHost.script = script;
}
void thornbrake_minimal_scriptUnregister(thornbrake::ModuleHandle) { gHost.script = nullptr; }
void thornbrake_minimal_keyboardHandlerRegister(thornbrake::KeyboardHandler) {}
void thornbrake_minimal_keyboardHandlerUnregister(thornbrake::KeyboardHandler) {}

void thornbrake_minimal_scriptWait(std::uint32_t milliseconds) {
    thornbrake::bench::Record(HostCall::Kind::Wait, milliseconds);
    if (gHost.waitHook != nullptr) gHost.waitHook(milliseconds);
}

void thornbrake_minimal_nativeInit(std::uint64_t operation) {
    thornbrake::bench::Record(HostCall::Kind::Init, operation);
    gHost.operation = operation;
    // Resetting the count here ties the pushes that follow to this operation.
    gHost.pushCount = 0;
}

void thornbrake_minimal_nativePush64(std::uint64_t slot) {
    thornbrake::bench::Record(HostCall::Kind::Push, slot);
    if (gHost.pushCount < thornbrake::bench::kMaxPushes) gHost.pushes[gHost.pushCount++] = slot;
}

std::uint64_t* thornbrake_minimal_nativeCall() {
    thornbrake::bench::Record(HostCall::Kind::Call, 0);
    // The model probe is worked out from its pushed arguments: it is true only with a model set,
    // exactly six pushes, the model as the fifth push and the fourth push bit-equal to the set
    // radius.
    if (gHost.operation == thornbrake::op::kIsModelNear) {
        // Arguments: x, y, z, radius, model, 0.
        gHost.probeResult[0] = gHost.nearModel != 0 && gHost.pushCount == 6 &&
                               gHost.pushes[4] == gHost.nearModel &&
                               gHost.pushes[3] == gHost.nearRadiusSlot;
        return gHost.probeResult;
    }
    thornbrake::bench::Answer& entry =
        gHost.table[thornbrake::bench::IndexAt(gHost.operation, thornbrake::bench::kShift)];
    // The pointer points into gHost, so its slots change when SetHostAnswers runs again.
    return entry.operation == gHost.operation ? entry.slots : gHost.noAnswer;
}

}  // extern "C"

#ifdef THORNBRAKE_MINIMAL_HOST_IS_THE_HOST
// The script host's own names, as aliases: the plugin calls the functions
// above directly, at no cost beyond the call.
#define THORNBRAKE_HOST_ALIAS(name) __attribute__((alias("thornbrake_minimal_" #name)))
extern "C" {
void scriptRegister(thornbrake::ModuleHandle, thornbrake::ScriptRoutine) THORNBRAKE_HOST_ALIAS(scriptRegister);
void scriptUnregister(thornbrake::ModuleHandle) THORNBRAKE_HOST_ALIAS(scriptUnregister);
void keyboardHandlerRegister(thornbrake::KeyboardHandler) THORNBRAKE_HOST_ALIAS(keyboardHandlerRegister);
void keyboardHandlerUnregister(thornbrake::KeyboardHandler) THORNBRAKE_HOST_ALIAS(keyboardHandlerUnregister);
void scriptWait(std::uint32_t) THORNBRAKE_HOST_ALIAS(scriptWait);
void nativeInit(std::uint64_t) THORNBRAKE_HOST_ALIAS(nativeInit);
void nativePush64(std::uint64_t) THORNBRAKE_HOST_ALIAS(nativePush64);
std::uint64_t* nativeCall() THORNBRAKE_HOST_ALIAS(nativeCall);
}
#endif
