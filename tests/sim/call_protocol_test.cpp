// Calls that break the host's protocol or packing rules stop the run with a
// message naming the operation and what was wrong, whether they come from
// the host's side or from the script's fiber.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <ostream>
#include <vector>

#include "host/game_operations.h"
#include "sim_test_support.h"

namespace thornbrake::sim {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::HostTest;
using testing::StartTestScript;

// A call sequence: nativeInit(id) if id != 0, then the pushes, then nativeCall.
struct Sequence {
    // An id of zero makes Issue skip nativeInit. That is how the PushWithoutInit and
    // CallWithoutInit cases reach the host with no call started.
    std::uint64_t id;
    std::vector<std::uint64_t> pushes;
};

// Each entry of messageParts must appear somewhere in the error text. Their order within the
// message is not checked.
struct ProtocolCase {
    const char* name;
    Sequence sequence;
    std::vector<const char*> messageParts;
};

// Failure messages name the case, not its bytes.
void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.name; }

// Pushes go out in vector order, one 64-bit slot each. nativeCall is always issued last, even when
// there are no pushes.
void Issue(const Sequence& s) {
    if (s.id != 0) nativeInit(s.id);
    for (const std::uint64_t slot : s.pushes) nativePush64(slot);
    nativeCall();
}

class CallProtocol : public HostTest, public ::testing::WithParamInterface<ProtocolCase> {};

// The sequence runs on the test's own thread, outside any script, so the HostError must come
// straight out of Issue.
TEST_P(CallProtocol, FromTheHostSideThrowsANamedError) {
    const ProtocolCase& c = GetParam();
    try {
        Issue(c.sequence);
        FAIL() << "no error";
    } catch (const HostError& e) {
        for (const char* part : c.messageParts) EXPECT_THAT(e.what(), HasSubstr(part));
    }
    // A rejected call leaves no trace record. The GetPlayerCharacter call that follows must return
    // the character's handle, so a complete call still works after the failed one.
    EXPECT_EQ(host.GetTrace().size(), 0u) << "a rejected call is not traced";
    // The decoder is ready for the next call.
    EXPECT_EQ(GetPlayerCharacter(), host.State().character.handle);
}

// The script waits once before issuing the sequence, so the failure happens while the second frame
// resumes the fiber rather than while the first frame starts it.
TEST_P(CallProtocol, FromTheScriptStopsTheRunAndIsReportedByTheHost) {
    const ProtocolCase& c = GetParam();
    bool resumedAfterError = false;
    StartTestScript(host, [&] {
        scriptWait(0);
        Issue(c.sequence);
        resumedAfterError = true;
    });
    // The first StepFrame runs the script up to its scriptWait(0). The second resumes it into
    // Issue, and the error is expected to come out of StepFrame on the host side.
    host.StepFrame();
    try {
        host.StepFrame();
        FAIL() << "no error";
    } catch (const HostError& e) {
        for (const char* part : c.messageParts) EXPECT_THAT(e.what(), HasSubstr(part));
    }
    EXPECT_EQ(host.Status(), ScriptStatus::Failed);
    EXPECT_THROW(host.StepFrame(), HostError) << "a failed run stays failed";
    // Stays false only if the fiber was never continued past the failing call.
    EXPECT_FALSE(resumedAfterError);
}

// The last argument names each instantiated test after its case's name, so test names and printed
// parameters both read as the case name.
INSTANTIATE_TEST_SUITE_P(
    Rejected, CallProtocol,
    ::testing::Values(
        ProtocolCase{"UnknownIdentifier", {0x0123456789ABCDEF, {1, 2}},
                     {"unknown game operation 0x0123456789ABCDEF", "2 arguments"}},
        ProtocolCase{"TooFewArguments", {op::kIsModelNear, {0, 0, 0, 0, 0}},
                     {"IsModelNear (0xBFA48E2FF417213F)", "takes 6 arguments, 5 were pushed"}},
        ProtocolCase{"TooManyArguments", {op::kGetPlayerCharacter, {7}},
                     {"GetPlayerCharacter", "takes 0 arguments, 1 was pushed"}},
        ProtocolCase{"SignExtendedInteger", {op::kGetMount, {0xFFFFFFFFFFFFFFFF}},
                     {"GetMount", "argument 1 of 1", "0xFFFFFFFFFFFFFFFF", "high 32 bits"}},
        ProtocolCase{"FloatInTheHighHalf", {op::kChangeCharacterStamina, {1001, 0x3F80000000000000}},
                     {"ChangeCharacterStamina", "argument 2 of 2", "high 32 bits"}},
        ProtocolCase{"NullText", {op::kSetMood, {2002, 0}}, {"SetMood", "argument 2 of 2", "null"}},
        ProtocolCase{"PushWithoutInit", {0, {5}}, {"nativePush64(0x0000000000000005) without a nativeInit"}},
        ProtocolCase{"CallWithoutInit", {0, {}}, {"nativeCall without a nativeInit"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A push before any init throws. After nativeInit(GetMount), a second nativeInit before nativeCall
// is also refused, and its message names both the pending operation and the new one.
TEST_F(HostTest, PushWithoutInitAndInitTwiceAreRejected) {
    EXPECT_THROW(nativePush64(5), HostError);
    nativeInit(op::kGetMount);
    try {
        nativeInit(op::kGetPlayerIndex);
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("GetPlayerIndex"), HasSubstr("GetMount"),
                                    HasSubstr("nativeCall never came")));
    }
}

// A wait issued outside any script fiber is refused with a HostError.
TEST_F(HostTest, ScriptWaitOutsideTheScriptIsRejected) {
    EXPECT_THROW(scriptWait(0), HostError);
}

}  // namespace
}  // namespace thornbrake::sim
