#include "cli/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/file_identity.h"
#include "cli/cli_errors.h"
#include "cli/gnuplot.h"
#include "cli/terminal_text.h"

namespace thornbrake::cli {
namespace {

// What identifies the file a path ends up at: the file itself when it exists
// (which also catches hard links), else its spelled-out name.
struct Identity {
    std::optional<std::pair<dev_t, ino_t>> node;
    std::filesystem::path name;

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
    if (error) identity.name = name.lexically_normal();
    return identity;
}

}  // namespace

bool IsStandardOutput(const std::string& path) {
    return path == kStandardOutput || StandardStreamOf(path) == STDOUT_FILENO;
}

void CheckOutputs(std::span<const Output> outputs, std::span<const Input> inputs) {
    std::vector<std::pair<const Output*, Identity>> seen;
    for (const Output& output : outputs) {
        const std::string& path = *output.path;
        if (path.empty()) continue;
        const bool standardOutput = IsStandardOutput(path);
        if (standardOutput && !output.mayBeStandardOutput) {
            throw InputError(path == kStandardOutput
                                 ? std::string(output.option) + " needs a file name; '-' (standard output) "
                                                                "works for --json, --trace and --csv"
                                 : std::string(output.option) + " " + path + ": that is standard output; " +
                                       output.option + " needs a file name");
        }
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
            if (input.path.empty() || standardOutput) continue;
            if (IdentityOf(input.path) == identity) {
                throw InputError(std::string(output.option) + " " + path + " is " + input.what + " (" +
                                 input.path + "); an output never replaces an input");
            }
        }
        seen.emplace_back(&output, identity);
    }
    for (const Output& output : outputs) {
        const std::string& path = *output.path;
        if (path.empty() || IsStandardOutput(path)) continue;
        if (output.plot) CheckPlotPath(path);
        CheckWritable(path);
    }
}

void WriteOutput(const std::string& path, const std::string& content, std::FILE* out, std::FILE* err) {
    if (IsStandardOutput(path)) {
        std::fputs(content.c_str(), out);
        std::fflush(out);
        return;
    }
    WriteFileAtomically(path, content);
    NoteWritten(err, path);
}

}  // namespace thornbrake::cli
