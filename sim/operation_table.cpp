/*
 * Builds the operation table at compile time and proves its layout with static_asserts: entries
 * sit in OpCode order so Operation(code) is a plain index, identifiers are distinct, and each
 * textArgs mask comes from the argument kinds. An open-addressed hash array of the identifiers,
 * also filled at compile time, serves the inline FindOperation(id); the name lookup walks the
 * table.
 */
#include "sim/operation_table.h"

#include <array>

namespace thornbrake::sim {
namespace {

using enum ArgKind;

// The shared argument shapes; each entry's args span points into one of them, which holds because
// these arrays live for the whole program.
constexpr std::array<ArgKind, 0> kNone{};
constexpr std::array kOne = {Int};
constexpr std::array kTwoInts = {Int, Int};
constexpr std::array kThreeInts = {Int, Int, Int};
constexpr std::array kFourInts = {Int, Int, Int, Int};
constexpr std::array kFiveInts = {Int, Int, Int, Int, Int};
constexpr std::array kModelQuery = {Float, Float, Float, Float, Model, Int};
constexpr std::array kHandleAndFloat = {Int, Float};
constexpr std::array kDeadEyeChange = {Int, Float, Int};
constexpr std::array kPain = {Int, Int, Float, Int, Int};
constexpr std::array kMood = {Int, Text};

// Overwrites textArgs, setting bit i when argument i is Text: SetMood's {Int, Text} gives 0b10, as
// checked below.
constexpr std::array<OperationInfo, kOperationCount> WithTextArgs(std::array<OperationInfo, kOperationCount> ops) {
    for (OperationInfo& op : ops) {
        op.textArgs = 0;
        for (std::size_t i = 0; i < op.args.size(); ++i) {
            // 1u << i makes the expression unsigned, hence the cast back; nothing is lost while
            // kMaxOperationArgs stays at most 8.
            if (op.args[i] == Text) op.textArgs = static_cast<std::uint8_t>(op.textArgs | (1u << i));
        }
    }
    return ops;
}

constexpr std::array<OperationInfo, kOperationCount> kOperations = WithTextArgs({{
    {OpCode::GetPlayerCharacter, "GetPlayerCharacter", 0x096275889B8E0EE0, kNone, ResultKind::Int},
    {OpCode::GetPlayerIndex, "GetPlayerIndex", 0x217E9DC48139933D, kNone, ResultKind::Int},
    {OpCode::GetMount, "GetMount", 0xE7E11B8DCBED1058, kOne, ResultKind::Int},
    {OpCode::GetEntityPosition, "GetEntityPosition", 0xA86D5F069399F44D, kThreeInts,
     ResultKind::Position},
    {OpCode::RandomIntInRange, "RandomIntInRange", 0xD53343AA4FB7DD28, kTwoInts, ResultKind::Int},
    {OpCode::GetEntitySpeed, "GetEntitySpeed", 0xFB6BA510A533DF81, kOne, ResultKind::Float},
    {OpCode::GetEntityHealth, "GetEntityHealth", 0x82368787EA73C0F7, kOne, ResultKind::Int},
    {OpCode::GetCharacterStamina, "GetCharacterStamina", 0x775A1CA7893AA8B5, kOne,
     ResultKind::Float},
    {OpCode::IsCharacterOnMount, "IsCharacterOnMount", 0x460BC76A0E10655E, kOne, ResultKind::Bool},
    {OpCode::IsModelNear, "IsModelNear", 0xBFA48E2FF417213F, kModelQuery, ResultKind::Bool},
    {OpCode::ModelVetoQuery, "ModelVetoQuery", 0x761B0E69AC4D007E, kModelQuery, ResultKind::Bool},
    {OpCode::MissionQueryA, "MissionQueryA", 0xB15CD1CF58771DE1, kNone, ResultKind::Bool},
    {OpCode::MissionQueryB, "MissionQueryB", 0xF4D8BCD052E7EA1B, kNone, ResultKind::Bool},
    {OpCode::IsPlayerDead, "IsPlayerDead", 0x2E9C3FCB6798F397, kOne, ResultKind::Bool},
    {OpCode::IsPlayerControlOn, "IsPlayerControlOn", 0x7964097FCE4C244B, kOne, ResultKind::Bool},
    {OpCode::ApplyDamageToCharacter, "ApplyDamageToCharacter", 0x697157CED63F18D4, kFiveInts,
     ResultKind::None},
    {OpCode::ChangeCharacterStamina, "ChangeCharacterStamina", 0xC3D4B754C0E86B9E, kHandleAndFloat,
     ResultKind::None},
    {OpCode::ChangeDeadEye, "ChangeDeadEye", 0x200114E99552462B, kDeadEyeChange, ResultKind::None},
    {OpCode::SetCoreValue, "SetCoreValue", 0xC6258F41D86676E0, kThreeInts, ResultKind::None},
    {OpCode::PlayPain, "PlayPain", 0xBC9AE166038A5CEC, kPain, ResultKind::None},
    {OpCode::SetMood, "SetMood", 0x89F5E7ADECCCB49C, kMood, ResultKind::None},
    {OpCode::ClearMood, "ClearMood", 0x58F7DB5BD8FA2288, kOne, ResultKind::None},
    {OpCode::MountHurtResponse, "MountHurtResponse", 0xBAE08F00021BFFB2, kTwoInts,
     ResultKind::None},
    {OpCode::MountFinalResponse, "MountFinalResponse", 0x39ED303390DDEAC7, kFiveInts,
     ResultKind::None},
    {OpCode::TripCharacter, "TripCharacter", 0x8C825BDC7741D37C, kFourInts, ResultKind::None},
}});

constexpr bool InOpCodeOrder() {
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        if (static_cast<std::size_t>(kOperations[i].code) != i) return false;
    }
    return true;
}
static_assert(InOpCodeOrder(), "Operation(code) indexes the table by OpCode");
static_assert(kOperations[static_cast<std::size_t>(OpCode::SetMood)].textArgs == 0b10);
static_assert(kMaxOperationArgs <= 8, "textArgs has a bit for every argument");

// A duplicate identifier would leave one of its two operations unreachable, since the probe stops
// at the first match; 25 entries mean 300 comparisons, all at compile time.
constexpr bool IdsUnique() {
    for (std::size_t i = 0; i < kOperations.size(); ++i) {
        for (std::size_t j = i + 1; j < kOperations.size(); ++j) {
            if (kOperations[i].id == kOperations[j].id) return false;
        }
    }
    return true;
}
static_assert(IdsUnique(), "every identifier names one operation");

// FindOperation's probe ends only at a match or an empty bucket, so the table must never fill;
// with 64 buckets for 25 operations at least 39 stay empty, and a probe for an unknown identifier
// still ends.
static_assert(operation_lookup::kBucketCount >= 2 * kOperationCount);

// Linear probing: an identifier takes its hashed bucket or the next free one, wrapping from 63 to
// 0, the same order FindOperation walks, so the probe reaches the identifier before any empty
// bucket.
constexpr std::array<const OperationInfo*, operation_lookup::kBucketCount> BuildBuckets() {
    std::array<const OperationInfo*, operation_lookup::kBucketCount> buckets{};
    for (const OperationInfo& op : kOperations) {
        std::size_t b = operation_lookup::Bucket(op.id);
        while (buckets[b] != nullptr) b = (b + 1) % operation_lookup::kBucketCount;
        buckets[b] = &op;
    }
    return buckets;
}

}  // namespace

// constinit rejects any build in which the buckets would be filled at run time, so they are ready
// even for static initialisers.
constinit const std::array<const OperationInfo*, operation_lookup::kBucketCount> operation_lookup::kBuckets =
    BuildBuckets();

std::span<const OperationInfo> AllOperations() { return kOperations; }

// No range check: code must be one of the named OpCodes, whose value equals its index.
const OperationInfo& Operation(OpCode code) { return kOperations[static_cast<std::size_t>(code)]; }

const OperationInfo* FindOperation(std::string_view name) {
    for (const OperationInfo& op : kOperations) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

}  // namespace thornbrake::sim
