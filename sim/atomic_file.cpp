#include "sim/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "sim/partial_files.h"

namespace thornbrake::sim {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before giving up.
constexpr int kMaxLinks = 40;

// The file a link points to, through any chain of links; `path` itself when
// it is no link.
fs::path FollowLinks(fs::path path) {
    std::error_code error;
    for (int hops = 0; hops < kMaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// Where the content goes, and whether through a partial file: only a regular
// file or nothing is replaced by renaming; anything else (a FIFO, a device)
// is written to directly, never replaced.
struct Destination {
    fs::path path;
    bool direct = false;
};

Destination DestinationOf(const fs::path& target) {
    Destination destination{FollowLinks(target)};
    std::error_code error;
    const fs::file_status status = fs::status(destination.path, error);
    if (fs::is_directory(status)) throw std::runtime_error(target.string() + ": is a folder, not a file");
    destination.direct = fs::exists(status) && !fs::is_regular_file(status);
    return destination;
}

fs::path PartialPathFor(const fs::path& destination) {
    fs::path partial = destination;
    partial += ".partial";
    return partial;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    const Destination destination = DestinationOf(target_);
    destination_ = destination.path;
    direct_ = destination.direct;
    temp_ = direct_ ? destination_ : PartialPathFor(destination_);
    tempText_ = temp_.string();
    file_ = std::fopen(tempText_.c_str(), "wb");
    if (file_ == nullptr) {
        throw std::runtime_error(target_.string() + ": cannot write (" + std::strerror(errno) + ")");
    }
    if (!direct_) RememberPartialFile(tempText_.c_str());
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    if (direct_) return;
    std::error_code ignored;
    fs::remove(temp_, ignored);
    ForgetPartialFile(tempText_.c_str());
}

void AtomicFile::Write(std::string_view text) {
    if (file_ == nullptr || failed_ || text.empty()) return;
    failed_ = std::fwrite(text.data(), 1, text.size(), file_) != text.size();
}

void AtomicFile::Commit() {
    if (file_ == nullptr) throw std::runtime_error(target_.string() + ": already written");
    // Closing flushes what stdio still holds: its failure is a write error too.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (direct_) {
        if (failed_ || !closed) throw std::runtime_error(target_.string() + ": writing failed");
        return;
    }
    std::error_code error;
    if (failed_ || !closed) {
        fs::remove(temp_, error);
        ForgetPartialFile(tempText_.c_str());
        throw std::runtime_error(target_.string() + ": writing failed");
    }
    fs::rename(temp_, destination_, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
    ForgetPartialFile(tempText_.c_str());
    if (error) throw std::runtime_error(target_.string() + ": cannot move into place (" + error.message() + ")");
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
    AtomicFile file(target);
    file.Write(content);
    file.Commit();
}

void CheckWritable(const std::filesystem::path& target) {
    const Destination destination = DestinationOf(target);
    if (!destination.direct) {
        AtomicFile probe(target);  // removes its partial file when it goes
        return;
    }
    // Opening a FIFO to probe it would wait for a reader, and then hand it
    // an empty stream: ask instead.
#if !defined(_WIN32)
    if (::access(destination.path.c_str(), W_OK) != 0) {
        throw std::runtime_error(target.string() + ": cannot write (" + std::strerror(errno) + ")");
    }
#endif
}

}  // namespace thornbrake::sim
