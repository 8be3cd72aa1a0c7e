/*
 * Tracks failures on standard output so that they end the command with an error instead of going
 * unnoticed. Two file-level values hold the state. One records whether stdout was closed at
 * startup, set by OccupyClosedStandardStreams, which must run first. The other keeps the errno of
 * the first failed write, recorded by WriteToStream. FlushStandardOutput reads both to word its
 * OutputError, and FlushedExit runs that flush through ReportingErrors to settle the exit code.
 */
#include "cli/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/cli_errors.h"

namespace thornbrake::cli {
namespace {
bool gStandardOutputClosed = false;
int gStandardOutputError = 0;  // errno of the first failed write to standard output
}  // namespace

bool WriteToStream(std::FILE* stream, std::string_view text) {
    // Cleared so that a stale errno is not taken for this write's reason.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size()) return true;
    // Only the first failure is kept; EIO stands in when fwrite fails without setting errno.
    if (stream == stdout && gStandardOutputError == 0) gStandardOutputError = errno != 0 ? errno : EIO;
    return false;
}

void OccupyClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // F_GETFD fails with EBADF only for a closed descriptor, so open ones are skipped.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Opened for reading only: a write to it fails as one to a closed stream would.
        const int placeholder = ::open("/dev/null", O_RDONLY);
        // open takes the lowest free descriptor, usually fd itself, which is then kept as it is;
        // otherwise dup2 moves it onto fd.
        if (placeholder >= 0 && placeholder != fd) {
            ::dup2(placeholder, fd);
            ::close(placeholder);
        }
        // Set even if opening failed, since stdout was closed either way.
        if (fd == STDOUT_FILENO) gStandardOutputClosed = true;
    }
}

void FlushStandardOutput(std::FILE* out) {
    // Cleared so that fflush's own errno can be told apart.
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    // A recorded earlier write failure outranks whatever this fflush set.
    const int error = out == stdout && gStandardOutputError != 0 ? gStandardOutputError : errno;
    // Both are checked: a write that failed earlier leaves the error flag set even when this flush
    // succeeds.
    if (flushed && std::ferror(out) == 0) return;
    // Cleared so that a later flush does not report the same failure again.
    std::clearerr(out);
    if (out == stdout && gStandardOutputClosed) {
        throw OutputError("standard output is closed; nothing was written to it");
    }
    throw OutputError(std::string("standard output: writing failed") +
                      (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string()));
}

int FlushedExit(int code) {
    // An OutputError from the flush goes through ReportingErrors, which reports it on stderr and
    // sets the exit code; otherwise code is returned as given.
    return ReportingErrors(stderr, [code] {
        FlushStandardOutput(stdout);
        return code;
    });
}

}  // namespace thornbrake::cli
