// Output files appear complete or not at all: the content goes to
// "FILE.partial" in the same folder, and Commit() renames it over FILE; the
// partial file is removed if anything fails before that or Commit() never
// comes. The trace (streamed) and the command line's outputs (whole texts)
// are all written here, so CheckWritable probes the very file a write uses.
#pragma once

#include <cstdio>
#include <filesystem>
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
    // Where a helper program may write the content instead of Write().
    const std::filesystem::path& TempPath() const { return temp_; }
    // Closes and renames into place. Throws std::runtime_error naming the
    // target on any write error; the partial file is removed then.
    void Commit();

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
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
