#include "cli/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace thornbrake::cli {
namespace {
// As many links as the system itself follows before giving up.
constexpr int kMaxLinks = 40;
}  // namespace

std::filesystem::path FollowLinks(std::filesystem::path path) {
    std::error_code error;
    for (int hops = 0; hops < kMaxLinks && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
         ++hops) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

int StandardStreamOf(const std::filesystem::path& path) {
    // The system's own view, through every link: /dev/stdout and /dev/fd/N
    // lead to a pipe or a terminal that no name on disk spells out.
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return -1;
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino) return fd;
    }
    return -1;
}

}  // namespace thornbrake::cli
