// Output files appear complete or not at all, and the check made before a
// run probes the file the run will really write.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/interrupt.h"
#include "cli/trace_output.h"

namespace thornbrake::cli {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Joining the process id with the test name keeps two test binaries running at once, and
        // two tests in one binary, out of each other's folders.
        dir_ = fs::temp_directory_path() / ("sim_tests_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything an earlier run with the same process id and test name
        // left behind, so Names starts from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Only the folder's top level is listed, each entry under its own name, so a symbolic link
    // appears as the link and not as what it names; tests compare this set to prove no temporary
    // or partial file was left.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    // Reading in binary returns the bytes as written; on a FIFO this blocks until a writer opens
    // it and returns once that writer closes.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // next line of the test runs.
    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(AtomicFileTest, AWholeTextReplacesTheFileAndLeavesNothingElse) {
    const fs::path target = dir_ / "out.json";
    Put(target, "old");
    WriteFileAtomically(target, "new\n");
    EXPECT_EQ(Read(target), "new\n");
    // Expecting only out.json in the folder proves the temporary file used for the write is gone.
    EXPECT_EQ(Names(), std::set<std::string>{"out.json"});
}

TEST_F(AtomicFileTest, AnUncommittedWriteLeavesTheOldFileAlone) {
    const fs::path target = dir_ / "out.json";
    Put(target, "old");
    {
        // The block's end destroys the writer without any committing call, which must discard
        // "half of it" together with its temporary file.
        AtomicFile file(target);
        file.Write("half of it");
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"out.json"});
}

TEST_F(AtomicFileTest, AFolderIsRefusedByName) {
    const fs::path target = dir_ / "folder";
    fs::create_directory(target);
    try {
        CheckWritable(target);
        // Reached only if CheckWritable returns instead of throwing.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("folder: is a folder, not a file"));
    }
    // The directory itself must be untouched and no probe file added beside it.
    EXPECT_EQ(Names(), std::set<std::string>{"folder"});
}

// Probing a file that does not exist yet must not leave the probe behind.
TEST_F(AtomicFileTest, TheCheckLeavesNothingBehind) {
    CheckWritable(dir_ / "trace.jsonl");
    EXPECT_TRUE(Names().empty());
}

// The check once probed another temporary name than the trace writer used,
// so it passed where the trace could not be written. Whatever the name, an
// obstacle at the writer's own temporary file must fail the check too.
TEST_F(AtomicFileTest, TheCheckFailsWhereTheTraceWriterWould) {
    const fs::path target = dir_ / "trace.jsonl";
    std::set<std::string> whileWriting;
    {
        AtomicFile writer(target);
        // The snapshot is taken while the writer is alive; the target does not exist yet, so the
        // single entry is the writer's temporary file, whatever its name.
        whileWriting = Names();
    }
    ASSERT_EQ(whileWriting.size(), 1u) << "the trace writer's temporary file";
    ASSERT_TRUE(Names().empty()) << "an abandoned trace leaves nothing";
    // A directory at exactly that temporary name blocks the writer, so both checks below must
    // throw if the check probes the same name the writer uses.
    fs::create_directory(dir_ / *whileWriting.begin());
    // The braces matter: AtomicFile(target); would declare a variable named target instead of
    // constructing a temporary.
    EXPECT_THROW(AtomicFile{target}, std::runtime_error);
    EXPECT_THROW(CheckWritable(target), std::runtime_error);
}

// One way of reaching real.json through symbolic links; the first link is the name handed to the
// writer.
struct LinkCase {
    const char* name;
    // Each target is relative, so it resolves against the link's own folder.
    std::vector<std::pair<std::string, std::string>> links;  // link name -> what it names
    // False gives a dangling link whose write must create real.json.
    bool fileExists;                                         // "real.json" before the write
};

class WritingThroughLinks : public AtomicFileTest, public ::testing::WithParamInterface<LinkCase> {};

// The link stays a link; the file it names gets the content.
TEST_P(WritingThroughLinks, WritesTheFileTheLinkNames) {
    const LinkCase& c = GetParam();
    if (c.fileExists) Put(dir_ / "real.json", "old");
    // real.json is expected in every case, including when the write itself has to create it.
    std::set<std::string> expected{"real.json"};
    for (const auto& [link, to] : c.links) {
        fs::create_symlink(to, dir_ / link);
        expected.insert(link);
    }
    // For through_two_links the write goes out.json to middle.json to real.json, so only real.json
    // gets "new".
    WriteFileAtomically(dir_ / c.links.front().first, "new");
    EXPECT_EQ(Read(dir_ / "real.json"), "new");
    // symlink_status looks at the link itself; status would follow it and report the file.
    for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / link))) << link;
    EXPECT_EQ(Names(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, WritingThroughLinks,
    ::testing::Values(LinkCase{"to_a_file", {{"out.json", "real.json"}}, true},
                      LinkCase{"to_no_file_yet", {{"out.json", "real.json"}}, false},
                      LinkCase{"through_two_links", {{"out.json", "middle.json"}, {"middle.json", "real.json"}}, true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, AFifoIsWrittenToAndStaysAFifo) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CheckWritable(fifo);  // without a reader: opening it would wait here for ever
    std::string received;
    // The reader thread is started before the write so the two opens of the FIFO can meet; Read
    // returns once the writer closes its end.
    std::thread reader([&] { received = Read(fifo); });
    WriteFileAtomically(fifo, "through the pipe\n");
    // Joining before the checks makes received safe to read on this thread.
    reader.join();
    EXPECT_EQ(received, "through the pipe\n");
    // A rename over the name would leave a regular file here instead of the FIFO.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), std::set<std::string>{"pipe"});
}

// A file where the partial file goes is somebody's: refused, never taken.
TEST_F(AtomicFileTest, AFileWhereThePartialFileGoesIsRefusedNotOverwritten) {
    // The partial file's name is the target's name followed by ".partial".
    Put(dir_ / "out.json.partial", "mine");
    try {
        WriteFileAtomically(dir_ / "out.json", "new");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("out.json.partial is in the way"));
    }
    EXPECT_EQ(Read(dir_ / "out.json.partial"), "mine");
    // out.json must not have been created either.
    EXPECT_EQ(Names(), std::set<std::string>{"out.json.partial"});
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
    const fs::path target = dir_ / "mine.ini";
    Put(target, "old");
    // The explicit mode 0640 gives the check a value the test chose rather than one from the
    // process's defaults.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteFileAtomically(target, "new");
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Renaming over one name would split the file from its other names.
TEST_F(AtomicFileTest, AFileWithSeveralNamesGetsTheContentUnderEveryName) {
    Put(dir_ / "a.ini", "old");
    fs::create_hard_link(dir_ / "a.ini", dir_ / "b.ini");
    WriteFileAtomically(dir_ / "a.ini", "new");
    EXPECT_EQ(Read(dir_ / "b.ini"), "new");
    // Still one file under both names: the content was written into it, not renamed over a.ini.
    EXPECT_TRUE(fs::equivalent(dir_ / "a.ini", dir_ / "b.ini"));
    EXPECT_EQ(Names(), (std::set<std::string>{"a.ini", "b.ini"}));
}

TEST_F(AtomicFileTest, AFileWeMayNotWriteIsNotReplaced) {
    // Root ignores permission bits, so the write would succeed and the test could not see a
    // refusal.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const fs::path target = dir_ / "keep.json";
    Put(target, "keep");
    fs::permissions(target, fs::perms::owner_read);
    EXPECT_THROW(WriteFileAtomically(target, "new"), std::runtime_error);
    EXPECT_THROW(CheckWritable(target), std::runtime_error);
    EXPECT_EQ(Read(target), "keep");
}

// A standard stream by another name (/dev/fd/N, /dev/stderr): written to
// where it is, appended to when it is a file, never replaced.
TEST_F(AtomicFileTest, AStandardStreamByNameIsAppendedToNotReplaced) {
    const fs::path log = dir_ / "err.log";
    Put(log, "before\n");
    // Opened for appending so that writes through this descriptor add to "before\n".
    const int file = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(file, 0);
    // A copy of the real standard error is kept to restore it after fd 2 is pointed at the log.
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    std::string error;
    // Catching here instead of letting the error escape ensures standard error is restored before
    // any expectation is checked.
    try {
        WriteFileAtomically("/dev/fd/2", "after\n");
    } catch (const std::exception& e) {
        error = e.what();
    }
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedErr);
    EXPECT_EQ(error, "");
    // Both lines prove the write appended through fd 2 rather than truncating or replacing the
    // log.
    EXPECT_EQ(Read(log), "before\nafter\n");
    EXPECT_EQ(Names(), std::set<std::string>{"err.log"});
}

TEST_F(AtomicFileTest, APipeByItsFdNameIsWrittenTo) {
    int ends[2];
    // ends[0] is the read end and ends[1] the write end; /dev/fd/N names the write end.
    ASSERT_EQ(::pipe(ends), 0);
    const std::string name = "/dev/fd/" + std::to_string(ends[1]);
    CheckWritable(name);
    WriteFileAtomically(name, "through\n");
    ::close(ends[1]);
    // Zeroed so that the 8 bytes read are followed by a terminator for EXPECT_STREQ.
    char buffer[32] = {};
    // 8 is the length of "through\n".
    EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 8);
    ::close(ends[0]);
    EXPECT_STREQ(buffer, "through\n");
}

// With the command line's handler, SIGINT and SIGTERM remove the partial
// file, and the process still ends by the signal.
TEST_F(AtomicFileTest, AStoppingSignalRemovesThePartialFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        // Each signal is raised in its own forked child, so it ends only the child and the test
        // process carries on.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The handler is installed before the writer exists, so it is in place when the signal
            // arrives.
            HandleInterrupts();
            AtomicFile file(dir_ / "trace.jsonl");
            file.Write("half of it");
            std::raise(signal);
            ::_exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die by the signal itself, not exit normally after cleaning up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
        // Empty means the partial file was removed and the target was never created.
        EXPECT_TRUE(Names().empty()) << "signal " << signal;
    }
}

}  // namespace
}  // namespace thornbrake::cli
