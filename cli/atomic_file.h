// Output files appear complete or not at all: the content goes to
// "FILE.partial" in the same folder, and Commit() moves it into place; the
// partial file is removed if anything fails before that, if Commit() never
// comes, or if SIGINT or SIGTERM stops the process (cli/interrupt.h).
//
// Nothing the user has is lost on the way:
// - only a regular file (or nothing) is replaced, keeping its permissions
//   and, where the system allows, its owner; a file we may not write is
//   refused, and one with several hard links is rewritten in place, so that
//   every name of it sees the new content;
// - a link is followed to the file it names, and a loop of links is refused;
// - anything else that is not a folder (a FIFO, a device, a pipe reached
//   through /dev/fd) is written to directly, and a file that is one of the
//   process's standard streams is appended to, never truncated;
// - a partial file is created only where no file is: one in the way is the
//   user's (or an earlier run's), and is refused, not overwritten.
// The trace (streamed) and the command line's outputs (whole texts) are all
// written here, so CheckWritable probes the very file a write uses.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace thornbrake::cli {

class AtomicFile {
public:
    // Throws std::runtime_error naming `target` when it cannot be created.
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();  // removes the partial file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // A failed write is reported by Commit(), with the system's reason.
    void Write(std::string_view text);
    // The file as the user named it, for messages.
    const std::filesystem::path& Target() const { return target_; }
    // Where a helper program may write the content instead of Write(): the
    // partial file, or the destination itself when written directly.
    const std::filesystem::path& TempPath() const { return temp_; }
    // Whether a write has failed so far.
    bool Failed() const;
    // Closes the file. Throws OutputError naming the target and the
    // system's reason on any write error; the partial file is removed then.
    void Finish();
    // Finish(), then renames into place.
    void Commit();

private:
    void Discard();
    void RemovePartial();

    std::filesystem::path target_;       // as given, for messages
    std::filesystem::path destination_;  // with links followed
    std::filesystem::path temp_;
    std::string tempText_;               // what the signal handler removes
    bool direct_ = false;
    bool inPlace_ = false;               // several hard links: rewrite, not rename
    std::FILE* file_ = nullptr;
    int failure_ = 0;                    // errno of the first failed write; 0: none
    bool finished_ = false;              // closed
    bool partialGone_ = false;           // moved into place or removed
};

// The whole content at once.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

// Whether `target` is written directly (a FIFO, a device, a standard
// stream) rather than through a partial file.
bool IsWrittenDirectly(const std::filesystem::path& target);

// Throws std::runtime_error naming the file when it could not be written, by
// creating and removing its partial file; used to check every output before
// any work starts.
void CheckWritable(const std::filesystem::path& target);

}  // namespace thornbrake::cli
