// The simulator's own table of the game operations: name, identifier, the
// kind of every argument in push order and the kind of the result. It is kept
// apart from the plugin's encoder on purpose, so that a wrong identifier or a
// wrong argument shape on either side shows up as a decoding error.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace thornbrake::sim {

enum class ArgKind : std::uint8_t {
    Int,    // integer, handle, index or boolean: signed 32-bit
    Model,  // ModelHash: unsigned 32-bit
    Float,  // single precision
    Text,   // address of a NUL-terminated string (all 64 bits)
};

enum class ResultKind : std::uint8_t { None, Int, Bool, Float, Position };

enum class OpCode : std::uint8_t {
    GetPlayerCharacter,
    GetPlayerIndex,
    GetMount,
    GetEntityPosition,
    RandomIntInRange,
    GetEntitySpeed,
    GetEntityHealth,
    GetCharacterStamina,
    IsCharacterOnMount,
    IsModelNear,
    ModelVetoQuery,
    MissionQueryA,
    MissionQueryB,
    IsPlayerDead,
    IsPlayerControlOn,
    ApplyDamageToCharacter,
    ChangeCharacterStamina,
    ChangeDeadEye,
    SetCoreValue,
    PlayPain,
    SetMood,
    ClearMood,
    MountHurtResponse,
    MountFinalResponse,
    TripCharacter,
};

inline constexpr std::size_t kOperationCount = 25;
// The longest argument list of any operation.
inline constexpr std::size_t kMaxOperationArgs = 6;

struct OperationInfo {
    OpCode code;
    std::string_view name;
    std::uint64_t id;
    std::span<const ArgKind> args;
    ResultKind result;
    // Bit i set when argument i is Text, derived from `args` by the table, so
    // the decoder checks a call's slots without walking the kinds.
    std::uint8_t textArgs = 0;
};

// All operations, in the order of OpCode.
std::span<const OperationInfo> AllOperations();

const OperationInfo& Operation(OpCode code);

namespace operation_lookup {

// An open-addressed hash of the identifiers, built at compile time: the
// lookup runs inline on every one of the millions of calls of a long run.
inline constexpr std::size_t kBucketBits = 6;
inline constexpr std::size_t kBucketCount = std::size_t{1} << kBucketBits;

constexpr std::size_t Bucket(std::uint64_t id) {
    return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15u) >> (64 - kBucketBits));
}

// The operation in each bucket; nullptr for an empty one.
extern const std::array<const OperationInfo*, kBucketCount> kBuckets;

}  // namespace operation_lookup

// nullptr for an identifier the game does not know.
inline const OperationInfo* FindOperation(std::uint64_t id) {
    for (std::size_t b = operation_lookup::Bucket(id);; b = (b + 1) % operation_lookup::kBucketCount) {
        const OperationInfo* op = operation_lookup::kBuckets[b];
        if (op == nullptr || op->id == id) return op;
    }
}

// By name, as written in the trace ("IsModelNear").
const OperationInfo* FindOperation(std::string_view name);

}  // namespace thornbrake::sim
