#include "cli/gnuplot.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "cli/atomic_file.h"
#include "cli/cli_errors.h"
#include "cli/interrupt.h"

namespace thornbrake::cli {
namespace {

enum class Format { Png, Svg };

Format FormatOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return Format::Png;
    if (ext == ".svg") return Format::Svg;
    throw InputError(file.string() + ": a plot must be a .png or .svg file");
}

bool GnuplotOnPath() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        if (!folder.empty() && ::access((folder + "/gnuplot").c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

std::string GnuplotTerminal(const std::filesystem::path& output, int width, int height) {
    if (FormatOf(output) == Format::Png) {
        return fmt::format("set terminal pngcairo size {},{} enhanced font 'DejaVu Sans,11' linewidth 1.3\n",
                           width, height);
    }
    return fmt::format("set terminal svg size {},{} dynamic enhanced font 'DejaVu Sans,11' linewidth 1.3\n",
                       width, height);
}


std::string PlotTitle(std::string_view title, int widthPixels, int fontSize) {
    // A letter is about 0.6 of the font size wide; a tenth of the width is margin.
    const auto perLine = static_cast<std::size_t>(0.9 * widthPixels / (0.6 * fontSize));
    std::string lines;
    while (!title.empty()) {
        std::string_view line = title.substr(0, title.find('\n'));
        title.remove_prefix(std::min(title.size(), line.size() + 1));
        while (line.size() > perLine) {
            std::size_t cut = line.substr(0, perLine + 1).rfind(' ');
            if (cut == std::string_view::npos || cut == 0) cut = perLine;
            lines += std::string(line.substr(0, cut)) + "\n";
            line.remove_prefix(cut);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        lines += std::string(line) + (title.empty() ? "" : "\n");
    }
    return text::Escape(lines, text::EscapeFor::GnuplotString);
}

void CheckPlotPath(const std::filesystem::path& file) {
    FormatOf(file);
    if (!GnuplotOnPath()) throw InputError(file.string() + ": plots need gnuplot (Debian package gnuplot-nox)");
}

namespace {

// A closed pipe end is -1.
void CloseEnd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// gnuplot reading `text` on its standard input and drawing onto its
// standard output, which goes to `picture`: every write of the picture is
// ours, so a full disk is noticed. What gnuplot says on its error stream
// goes to `messages` (its first 64 KiB), not to the user's terminal. It runs
// in a process group of its own: a Ctrl-C at the terminal is ours to handle,
// and the handler stops gnuplot before it removes the picture's partial file.
// Returns the wait status, or -1 when gnuplot could not be started.
int RunGnuplotOn(const std::string& text, AtomicFile& picture, std::string& messages) {
    int in[2];
    int out[2];
    int err[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return -1;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return -1;
    }
    if (::pipe2(err, O_CLOEXEC) != 0) {
        for (const int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    char name[] = "gnuplot";
    char* const argv[] = {name, nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, name, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    int script = in[1];
    int image = out[0];
    int said = err[0];
    if (spawned != 0) {
        CloseEnd(script);
        CloseEnd(image);
        CloseEnd(said);
        return -1;
    }
    RememberHelperProcess(pid);
    {
        // A gnuplot that dies early must not take us down with SIGPIPE.
        const BrokenPipesIgnored quiet;
        ::fcntl(script, F_SETFL, O_NONBLOCK);
        constexpr std::size_t kMostMessages = 64 * 1024;
        std::size_t done = 0;
        char chunk[65536];
        // The script goes in while the picture and the messages come out:
        // either side may fill its pipe first.
        while (image >= 0 || said >= 0) {
            if (script >= 0 && done == text.size()) CloseEnd(script);
            pollfd polls[3];
            nfds_t count = 0;
            if (script >= 0) polls[count++] = {script, POLLOUT, 0};
            if (image >= 0) polls[count++] = {image, POLLIN, 0};
            if (said >= 0) polls[count++] = {said, POLLIN, 0};
            if (::poll(polls, count, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (nfds_t i = 0; i < count; ++i) {
                if (polls[i].revents == 0) continue;
                const int fd = polls[i].fd;
                if (fd == script) {
                    const ssize_t written = ::write(script, text.data() + done, text.size() - done);
                    if (written > 0) done += static_cast<std::size_t>(written);
                    else if (written < 0 && errno != EINTR && errno != EAGAIN) CloseEnd(script);
                    continue;
                }
                const ssize_t got = ::read(fd, chunk, sizeof chunk);
                if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                if (got <= 0) {
                    CloseEnd(fd == image ? image : said);
                    continue;
                }
                const std::string_view piece(chunk, static_cast<std::size_t>(got));
                if (fd == image) {
                    picture.Write(piece);
                } else if (messages.size() < kMostMessages) {
                    messages.append(piece.substr(0, kMostMessages - messages.size()));
                }
            }
        }
        CloseEnd(script);
        CloseEnd(image);
        CloseEnd(said);
    }
    int status = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ForgetHelperProcess(pid);
    return status;
}

// gnuplot's last words, for a failure's message.
std::string LastLine(std::string_view messages) {
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == ' ')) messages.remove_suffix(1);
    const std::size_t start = messages.find_last_of('\n');
    return std::string(start == std::string_view::npos ? messages : messages.substr(start + 1));
}

}  // namespace

void RunGnuplot(const std::string& script, AtomicFile& output) {
    std::string messages;
    // gnuplot draws onto its standard output when no file is set.
    const int status = RunGnuplotOn(script + "unset output\n", output, messages);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string reason = status == -1 ? " (is gnuplot-nox installed?)" : "";
        if (const std::string last = LastLine(messages); !last.empty()) reason = ": " + last;
        throw InputError(output.Target().string() + ": gnuplot failed" + reason);
    }
}

}  // namespace thornbrake::cli
