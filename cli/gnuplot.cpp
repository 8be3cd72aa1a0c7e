#include "cli/gnuplot.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cctype>
#include <cstdio>
#include <cstdlib>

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


void CheckPlotPath(const std::filesystem::path& file) {
    FormatOf(file);
    if (!GnuplotOnPath()) throw InputError(file.string() + ": plots need gnuplot (Debian package gnuplot-nox)");
}

namespace {

// gnuplot reading `text` on its standard input, in a process group of its
// own: a Ctrl-C at the terminal is ours to handle, and the handler stops
// gnuplot before it removes the picture's partial file. Returns the wait
// status, or -1 when gnuplot could not be started.
int RunGnuplotOn(const std::string& text) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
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
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return -1;
    }
    RememberHelperProcess(pid);
    {
        // A gnuplot that dies early must not take us down with SIGPIPE.
        const BrokenPipesIgnored quiet;
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t written = ::write(pipeEnds[1], text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            done += static_cast<std::size_t>(written);
        }
        ::close(pipeEnds[1]);
    }
    int status = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ForgetHelperProcess(pid);
    return status;
}

}  // namespace

void RunGnuplot(const std::string& script, const std::filesystem::path& file) {
    AtomicFile output(file);
    std::string text = script;
    // The picture goes to the temporary file first; the terminal comes first.
    text.insert(text.find('\n') + 1, "set output " + text::Escape(output.TempPath().string(), text::EscapeFor::GnuplotString) + "\n");
    text += "unset output\n";
    const int status = RunGnuplotOn(text);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw InputError(file.string() + ": gnuplot failed" + (status == -1 ? " (is gnuplot-nox installed?)" : ""));
    }
    output.Commit();
}

}  // namespace thornbrake::cli
