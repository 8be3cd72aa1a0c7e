// Output files appear complete or not at all: the content goes to
// "FILE.partial" in the same folder, and Commit() renames it over FILE; the
// partial file is removed if anything fails before that, if Commit() never
// comes, or if SIGINT or SIGTERM stops the process (sim/partial_files.h).
// Nothing but a regular file is ever replaced: a link is followed to the file
// it names, and anything else that is not a folder (a FIFO, a device) is
// written to directly. The trace (streamed) and the command line's outputs
// (whole texts) are all written here, so CheckWritable probes the very file
// a write uses.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace thornbrake::sim {

class AtomicFile {
public:
    // Throws std::runtime_error naming `target` when it cannot be created.
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();  // removes the partial file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // A failed write is reported by Commit().
    void Write(std::string_view text);
    // Where a helper program may write the content instead of Write(): the
    // partial file, or the destination itself when written directly.
    const std::filesystem::path& TempPath() const { return temp_; }
    // Closes and renames into place. Throws std::runtime_error naming the
    // target on any write error; the partial file is removed then.
    void Commit();

private:
    void Discard();

    std::filesystem::path target_;       // as given, for messages
    std::filesystem::path destination_;  // with links followed
    std::filesystem::path temp_;
    std::string tempText_;               // what the signal handler removes
    bool direct_ = false;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// The whole content at once.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

// Throws std::runtime_error naming the file when it could not be written, by
// creating and removing its partial file; used to check every output before
// any work starts.
void CheckWritable(const std::filesystem::path& target);

}  // namespace thornbrake::sim
