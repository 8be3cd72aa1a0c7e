/*
 * Checks every output path of a command before anything is written, then writes and commits the
 * outputs. CheckOutputs compares each output by Identity with the earlier outputs and with the
 * inputs, and refuses standard output where an option cannot take it. It also refuses a name that
 * is another output's partial file and the user's .toml and .ini files, and only then checks plot
 * paths. OutputFiles runs these checks in its constructor and keeps an AtomicFile per file output.
 * Write sends content to that file or to the stream, and Commit finishes every file before
 * committing any.
 */
#include "cli/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/file_identity.h"
#include "cli/cli_errors.h"
#include "cli/gnuplot.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"

namespace thornbrake::cli {
namespace {

// What identifies the file a path ends up at: the file itself when it exists
// (which also catches hard links), else its spelled-out name.
struct Identity {
    std::optional<std::pair<dev_t, ino_t>> node;
    std::filesystem::path name;

    // Two existing files match by device and inode, so hard links and symlinks to one file count
    // as equal; otherwise the resolved names are compared.
    bool operator==(const Identity& other) const {
        if (node && other.node) return *node == *other.node;
        return name == other.name;
    }
};

Identity IdentityOf(const std::string& path) {
    Identity identity;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) identity.node = std::make_pair(info.st_dev, info.st_ino);
    // A link whose target does not exist yet still names that target.
    const std::filesystem::path name = FollowLinks(std::filesystem::absolute(path));
    std::error_code error;
    identity.name = std::filesystem::weakly_canonical(name, error);
    // weakly_canonical resolves the part of the path that exists; if it fails, the lexically
    // normal name is used instead.
    if (error) identity.name = name.lexically_normal();
    return identity;
}

// A scenario or settings file of the user's standing where an output
// would go: their work, not something a command's output replaces.
void RefuseUsersFile(const Output& output) {
    const std::string& path = *output.path;
    std::error_code error;
    // A path that does not exist, or is not a regular file, is left alone.
    if (!std::filesystem::is_regular_file(path, error)) return;
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool scenario = extension == ".toml";
    // A .ini file is refused unless this output is itself a settings file, so a plot to x.ini
    // fails.
    if (!scenario && (extension != ".ini" || output.settingsFile)) return;
    throw InputError(std::string(output.option) + " " + path + ": that is " +
                     (scenario ? "a scenario file (.toml)" : "a settings file (.ini)") +
                     "; an output never replaces one, so give another name");
}

void CheckOutputs(std::span<const Output> outputs, std::span<const Input> inputs) {
    std::vector<std::pair<const Output*, Identity>> seen;
    for (const Output& output : outputs) {
        const std::string& path = *output.path;
        // An empty path writes nothing (see Write), so it is not checked.
        if (path.empty()) continue;
        const bool standardOutput = IsStandardOutput(path);
        if (standardOutput && !output.mayBeStandardOutput) {
            throw InputError(path == kStandardOutput
                                 ? std::string(output.option) + " needs a file name; '-' (standard output) "
                                                                "works for --json, --trace and --csv"
                                 : std::string(output.option) + " " + path + ": that is standard output; " +
                                       output.option + " needs a file name");
        }
        // Every form of standard output gets the same identity, so '-' and any other path that
        // IsStandardOutput maps to standard output clash like two equal files.
        const Identity identity = standardOutput ? Identity{std::nullopt, kStandardOutput} : IdentityOf(path);
        for (const auto& [earlier, other] : seen) {
            if (other == identity) {
                throw InputError(std::string(earlier->option) + " " + *earlier->path + " and " + output.option +
                                 " " + path + " are the same file; give each output its own");
            }
            // Each output is written as FILE.partial first.
            if (!standardOutput && !IsStandardOutput(*earlier->path) &&
                (other.name.native() + ".partial" == identity.name.native() ||
                 identity.name.native() + ".partial" == other.name.native())) {
                throw InputError(std::string(earlier->option) + " " + *earlier->path + " and " + output.option +
                                 " " + path + ": one is the other's partial file while it is written; give "
                                 "them other names");
            }
        }
        for (const Input& input : inputs) {
            // A settings file may be written over the one it is made from:
            // its command asks for --force first.
            if (input.path.empty() || standardOutput || output.settingsFile) continue;
            if (IdentityOf(input.path) == identity) {
                throw InputError(std::string(output.option) + " " + path + " is " + input.what + " (" +
                                 input.path + "); an output never replaces an input");
            }
        }
        if (!standardOutput) RefuseUsersFile(output);
        // Recorded only after its checks, so an output is never compared with itself.
        seen.emplace_back(&output, identity);
    }
    // A second pass: plot paths are checked only once no two outputs clash.
    for (const Output& output : outputs) {
        const std::string& path = *output.path;
        if (output.plot && !path.empty() && !IsStandardOutput(path)) CheckPlotPath(path);
    }
}

}  // namespace

bool IsStandardOutput(const std::string& path) {
    return path == kStandardOutput || StandardStreamOf(path) == STDOUT_FILENO;
}

void RefuseToReplace(const std::string& option, const std::string& file, bool force) {
    std::error_code error;
    // Only an existing regular file needs --force; standard output and other kinds of file pass.
    if (!force && !IsStandardOutput(file) && std::filesystem::is_regular_file(file, error)) {
        throw InputError(option + " " + file + ": the file exists; add --force to replace it");
    }
}

OutputFiles::OutputFiles(std::span<const Output> outputs, std::span<const Input> inputs, std::FILE* out)
    : out_(out) {
    CheckOutputs(outputs, inputs);
    for (const Output& output : outputs) {
        const std::string& path = *output.path;
        if (path.empty() || IsStandardOutput(path)) continue;
        // A FIFO is opened when its content is ready: opening it waits for a reader.
        if (IsWrittenDirectly(path)) {
            CheckWritable(path);
            files_.emplace_back(path, nullptr);
        } else {
            files_.emplace_back(path, std::make_unique<AtomicFile>(path));
        }
    }
}

// Returns null for a path with no entry (empty or standard output), and Write then sends the
// content to out_.
AtomicFile* OutputFiles::File(const std::string& path) {
    for (auto& [name, file] : files_) {
        if (name != path) continue;
        if (!file) file = std::make_unique<AtomicFile>(path);
        return file.get();
    }
    return nullptr;
}

void OutputFiles::Write(const std::string& path, std::string_view content) {
    if (path.empty()) return;
    if (AtomicFile* file = File(path)) {
        file->Write(content);
    } else {
        WriteToStream(out_, content);
    }
}

void OutputFiles::Commit(std::FILE* err) {
    FlushStandardOutput(out_);
    // Standard output is flushed first. Then every file is created if still missing and finished,
    // and only after that is each one committed and reported on err.
    for (auto& [name, file] : files_) File(name)->Finish();
    for (auto& [name, file] : files_) {
        file->Commit();
        NoteWritten(err, name);
    }
}

}  // namespace thornbrake::cli
