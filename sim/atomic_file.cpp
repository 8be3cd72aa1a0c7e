#include "sim/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace thornbrake::sim {
namespace {

std::filesystem::path PartialPathFor(const std::filesystem::path& target) {
    std::filesystem::path partial = target;
    partial += ".partial";
    return partial;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target)
    : target_(std::move(target)), temp_(PartialPathFor(target_)) {
    if (std::filesystem::is_directory(target_)) {
        throw std::runtime_error(target_.string() + ": is a folder, not a file");
    }
    file_ = std::fopen(temp_.string().c_str(), "wb");
    if (file_ == nullptr) {
        throw std::runtime_error(target_.string() + ": cannot write (" + std::strerror(errno) + ")");
    }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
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
    std::error_code error;
    if (failed_ || !closed) {
        std::filesystem::remove(temp_, error);
        throw std::runtime_error(target_.string() + ": writing failed");
    }
    std::filesystem::rename(temp_, target_, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        throw std::runtime_error(target_.string() + ": cannot move into place (" + error.message() + ")");
    }
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
    AtomicFile file(target);
    file.Write(content);
    file.Commit();
}

void CheckWritable(const std::filesystem::path& target) {
    AtomicFile probe(target);  // removes its partial file when it goes
}

}  // namespace thornbrake::sim
