// Streaming the trace as JSON Lines: whatever the writer is handed receives
// exactly the lines of the in-memory trace, in order, in large chunks.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/call_json.h"
#include "sim/json_lines_writer.h"
#include "sim/linked_plugin.h"
#include "sim_test_support.h"

namespace thornbrake::sim {
namespace {

using testing::HostTest;

// std::getline drops each newline, and a trailing newline yields no empty last element. The result
// can therefore be compared line for line with ToJson of each record.
std::vector<std::string> LinesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The writer's callback appends every chunk it is handed to written and counts the calls. Tests
// can then check both the text and how often it was handed over.
class JsonLines : public HostTest {
protected:
    std::string written;
    int chunks = 0;
    JsonLinesWriter writer{[this](std::string_view text) {
        written += text;
        ++chunks;
    }};
    LinkedPlugin plugin;
};

TEST_F(JsonLines, EveryCallInOrderOnceFlushed) {
    // The sink is set before Load, so the registration calls made on loading are streamed too.
    host.GetTrace().SetSink(&writer);
    plugin.Load(host);
    host.RunPasses(3);
    EXPECT_EQ(chunks, 0) << "a few passes stay in the buffer";
    writer.Flush();
    std::vector<std::string> expected;
    for (const CallRecord& r : host.GetTrace().Records()) expected.push_back(ToJson(r));
    EXPECT_GT(expected.size(), 3u);
    EXPECT_EQ(LinesOf(written), expected);
    // Flushing again with an empty buffer must not call the callback, so chunks stays at 1.
    writer.Flush();
    EXPECT_EQ(chunks, 1) << "nothing more to hand over";
}

TEST_F(JsonLines, StreamsInChunksWithoutInMemoryRecording) {
    // With recording off, the trace keeps no records (its size is 0 at the end), and the sink is
    // the only place the calls go.
    host.GetTrace().SetRecording(false);
    host.GetTrace().SetSink(&writer);
    plugin.Load(host);
    host.RunPasses(200);
    EXPECT_GT(chunks, 1) << "long runs are handed over as they go";
    writer.Flush();
    EXPECT_EQ(host.GetTrace().size(), 0u);
    const std::vector<std::string> lines = LinesOf(written);
    ASSERT_FALSE(lines.empty());
    // The first record is the registration, at time 0 with no arguments.
    EXPECT_EQ(lines.front(), R"({"t": 0, "op": "scriptRegister", "args": []})");
    EXPECT_TRUE(lines.back().ends_with(R"("op": "scriptWait", "args": [0]})")) << lines.back();
}

TEST(JsonLinesOutput, AFailedWriteIsReportedByName) {
    // Every write to /dev/full fails for lack of space. The test is skipped where that device
    // cannot be opened.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
    // Unbuffered, so the failed write shows up inside Flush rather than being held until fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    JsonLinesWriter writer(WriteTo(full, "calls.jsonl"));
    CallRecord record;
    // A minimal record: a wait with one argument, enough to give the writer a line to write.
    record.kind = CallKind::Wait;
    record.argCount = 1;
    writer.Write(record);
    try {
        writer.Flush();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The message is the name passed to WriteTo followed by ": writing failed".
        EXPECT_STREQ(e.what(), "calls.jsonl: writing failed");
    }
    std::fclose(full);
}

}  // namespace
}  // namespace thornbrake::sim
