#include "cli/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_errors.h"
#include "cli/file_identity.h"
#include "cli/interrupt.h"

namespace thornbrake::cli {
namespace {

namespace fs = std::filesystem;

// Where the content goes, and how: only a regular file or nothing is
// replaced through a partial file; anything else is written to directly.
struct Destination {
    fs::path path;
    bool direct = false;
    bool append = false;   // one of our standard streams: never truncated
    bool exists = false;   // a regular file is there now
    bool inPlace = false;  // ... with more than one name (hard links)
    struct stat info {};   // of that file
};

Destination DestinationOf(const fs::path& target) {
    Destination destination{FollowLinks(target)};
    std::error_code error;
    const fs::file_status status = fs::status(destination.path, error);
    if (fs::is_directory(status)) throw std::runtime_error(target.string() + ": is a folder, not a file");
    // The system's own view, through every link: /dev/stdout and /dev/fd/N
    // lead to a pipe or a terminal that no name on disk spells out.
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 && errno == ELOOP) {
        // Replacing the link where the chain was cut would break the user's links.
        throw std::runtime_error(target.string() + ": a loop of symbolic links (" + std::strerror(ELOOP) +
                                 "); not replaced");
    }
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) throw std::runtime_error(target.string() + ": is a folder, not a file");
        if (!S_ISREG(info.st_mode)) return {target, true};
        if (StandardStreamOf(target) >= 0) return {target, true, true};
        destination.exists = true;
        destination.inPlace = info.st_nlink > 1;
        destination.info = info;
        // Renaming would replace a file even where it may not be written.
        if (::access(destination.path.c_str(), W_OK) != 0) {
            throw std::runtime_error(target.string() + ": cannot write (" + std::strerror(errno) +
                                     "); not replaced");
        }
    }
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
    inPlace_ = destination.inPlace;
    temp_ = direct_ ? destination_ : PartialPathFor(destination_);
    tempText_ = temp_.string();
    // "x": a partial file is only ever created, never one that is there.
    file_ = std::fopen(tempText_.c_str(), destination.append ? "ab" : direct_ ? "wb" : "wbx");
    if (file_ == nullptr) {
        if (!direct_ && errno == EEXIST) {
            throw std::runtime_error(target_.string() + ": " + tempText_ +
                                     " is in the way (left by a run that was stopped?); remove it first");
        }
        throw std::runtime_error(target_.string() + ": cannot write (" + std::strerror(errno) + ")");
    }
    if (direct_) return;
    RememberPartialFile(tempText_.c_str());
    if (destination.exists) {
        // The new file is the old one's: its permissions, and its owner
        // where the system lets us (only the owner or root may).
        const int fd = ::fileno(file_);
        [[maybe_unused]] const int owned = ::fchown(fd, destination.info.st_uid, destination.info.st_gid);
        ::fchmod(fd, destination.info.st_mode & 07777);
    }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    RemovePartial();
}

void AtomicFile::RemovePartial() {
    if (direct_ || partialGone_) return;
    partialGone_ = true;
    std::error_code ignored;
    fs::remove(temp_, ignored);
    ForgetPartialFile(tempText_.c_str());
}

void AtomicFile::Write(std::string_view text) {
    if (file_ == nullptr || failure_ != 0 || text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failure_ = errno != 0 ? errno : EIO;
}

bool AtomicFile::Failed() const { return failure_ != 0; }

void AtomicFile::Finish() {
    if (finished_) return;
    if (file_ == nullptr) throw std::runtime_error(target_.string() + ": already written");
    // Closing flushes what stdio still holds: its failure is a write error too.
    errno = 0;
    if (std::fclose(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    file_ = nullptr;
    finished_ = true;
    if (failure_ == 0) return;
    RemovePartial();
    throw OutputError(target_.string() + ": writing failed (" + std::strerror(failure_) + ")" +
                      (direct_ ? "" : "; the file was left as it was"));
}

void AtomicFile::Commit() {
    Finish();
    if (direct_ || partialGone_) return;
    std::error_code error;
    if (inPlace_) {
        // Every hard link keeps its name on the new content: copied over
        // the file rather than renamed in place of one of its names.
        fs::copy_file(temp_, destination_, fs::copy_options::overwrite_existing, error);
        RemovePartial();
    } else {
        fs::rename(temp_, destination_, error);
        if (error) {
            RemovePartial();
        } else {
            partialGone_ = true;
            ForgetPartialFile(tempText_.c_str());
        }
    }
    if (error) throw OutputError(target_.string() + ": cannot move into place (" + error.message() + ")");
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
    AtomicFile file(target);
    file.Write(content);
    file.Commit();
}

bool IsWrittenDirectly(const std::filesystem::path& target) { return DestinationOf(target).direct; }

void CheckWritable(const std::filesystem::path& target) {
    const Destination destination = DestinationOf(target);
    if (!destination.direct) {
        AtomicFile probe(target);  // removes its partial file when it goes
        return;
    }
    // Opening a FIFO to probe it would wait for a reader, and then hand it
    // an empty stream: ask instead.
    if (::access(destination.path.c_str(), W_OK) != 0) {
        throw std::runtime_error(target.string() + ": cannot write (" + std::strerror(errno) + ")");
    }
}

}  // namespace thornbrake::cli
