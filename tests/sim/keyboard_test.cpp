// The plugin's keyboard table, driven through the handler it registers.
#include <gtest/gtest.h>

#include "host/plugin_entry.h"
#include "sim_test_support.h"

namespace thornbrake::sim {
namespace {

using testing::HostTest;

class KeyboardTable : public HostTest {
protected:
    void SetUp() override {
        // The boot tick is past 2^32, so the 64-bit tick has a high part that a 32-bit tick drops.
        // Entries must hold only the low 32 bits.
        host.SetBootTickMs((std::uint64_t{1} << 32) + 500);
        plugin.Load(host);
        host.RunFrames(3);  // 99 ms after boot + 2^32 + 500
    }
    // Frames are 33.333 ms apart, taken in whole milliseconds: three frames give 99.999, stored as
    // 99, and four give 133.332, stored as 133 (the 34 added later).
    static constexpr std::uint32_t kTickNow = 500 + 99;  // GetTickCount keeps the low 32 bits

    // True when every entry other than key is all zero. Passing kKeyStateCount, which is past the
    // last index, checks that no entry changed at all. The entry at key itself is never inspected.
    static bool OnlyEntryChanged(std::uint32_t key) {
        for (std::uint32_t k = 0; k < kKeyStateCount; ++k) {
            const KeyState& e = gKeyStates[k];
            const bool zero = e.tickMs == 0 && e.altHeld == 0 && e.previouslyDown == 0 && e.released == 0;
            if (k != key && !zero) return false;
        }
        return true;
    }
};

TEST_F(KeyboardTable, HighestKeyIsStoredWithTickAndTheThreeFlags) {
    // Arguments are the key, three values the last test shows leave no trace, then the alt,
    // previously-down and released flags, here 1, 0 and 1.
    ASSERT_TRUE(host.SendKeyboardMessage(254, 3, 0x45, 1, 1, 0, 1));
    const KeyState& entry = gKeyStates[254];
    EXPECT_EQ(entry.tickMs, kTickNow);
    EXPECT_EQ(entry.altHeld, 1);
    EXPECT_EQ(entry.previouslyDown, 0);
    EXPECT_EQ(entry.released, 1);
    EXPECT_TRUE(OnlyEntryChanged(254));
    // Exactly one tick read for one stored message.
    EXPECT_EQ(host.TickCountReads(), 1);
}

// Keys 255, 256 and the largest 32-bit value change nothing and read no tick, so the range check
// comes before the tick is read.
TEST_F(KeyboardTable, KeysFrom255OnAreIgnoredWithoutReadingTheTick) {
    for (const std::uint32_t key : {255u, 256u, 0xFFFFFFFFu}) {
        host.SendKeyboardMessage(key, 1, 1, 1, 1, 1, 1);
    }
    EXPECT_TRUE(OnlyEntryChanged(kKeyStateCount));
    EXPECT_EQ(host.TickCountReads(), 0);
}

// The second message, a frame later, replaces the tick and every flag of key 65. Nothing carries
// over from the first.
TEST_F(KeyboardTable, LastMessageForAKeyWins) {
    host.SendKeyboardMessage(65, 1, 30, 0, 1, 1, 0);
    host.RunFrames(1);
    host.SendKeyboardMessage(65, 1, 30, 0, 0, 0, 1);
    const KeyState& entry = gKeyStates[65];
    EXPECT_EQ(entry.tickMs, kTickNow + 34);  // one frame later: 133.332 ms after the boot offset
    EXPECT_EQ(entry.altHeld, 0);
    EXPECT_EQ(entry.previouslyDown, 0);
    EXPECT_EQ(entry.released, 1);
}

TEST_F(KeyboardTable, RepeatScanCodeAndExtendedFlagLeaveNoTrace) {
    host.SendKeyboardMessage(65, 1, 30, 0, 1, 0, 0);
    const KeyState first = gKeyStates[65];
    // The table is cleared between the two messages, so the second entry cannot simply be the
    // first one left behind.
    gKeyStates = {};
    host.SendKeyboardMessage(65, 0xFFFF, 0xFF, 1, 1, 0, 0);
    const KeyState& second = gKeyStates[65];
    EXPECT_EQ(second.tickMs, first.tickMs);
    EXPECT_EQ(second.altHeld, first.altHeld);
    EXPECT_EQ(second.previouslyDown, first.previouslyDown);
    EXPECT_EQ(second.released, first.released);
    EXPECT_TRUE(OnlyEntryChanged(65));
}

// After Unload, SendKeyboardMessage returns false, meaning no handler received the message.
TEST_F(KeyboardTable, NoHandlerAfterDetach) {
    plugin.Unload(host);
    EXPECT_FALSE(host.SendKeyboardMessage(65, 1, 30, 0, 1, 0, 0));
    EXPECT_TRUE(OnlyEntryChanged(kKeyStateCount));
}

}  // namespace
}  // namespace thornbrake::sim
