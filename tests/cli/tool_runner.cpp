/*
 * Helpers that drive the built tool from tests. RunTool builds a shell command that changes into
 * the test's folder, runs the executable with every argument shell-escaped, and redirects stdout
 * and stderr to files beside that folder. The captures therefore never show up in FilesIn.
 * ScratchFolder must come first, since it wipes and recreates that folder; the file helpers then
 * write inputs and read back what the tool produced.
 */
#include "tool_runner.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "cli/terminal_text.h"
#include "sim/text/escape.h"

namespace thornbrake::cli::testing_support {

std::filesystem::path ScratchFolder(const std::string& name) {
    // A given name always maps to the same folder under the build's scratch directory.
    const std::filesystem::path folder = std::filesystem::path(THORNBRAKE_TEST_SCRATCH) / name;
    // Removing first means leftovers from an earlier run cannot satisfy a test's file checks.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

ToolRun RunTool(const std::vector<std::string>& args, const std::filesystem::path& folder, const std::string& stdoutTo) {
    // The captures sit beside the folder as name.stdout and name.stderr, never inside it.
    const std::filesystem::path out = folder.parent_path() / (folder.filename().string() + ".stdout");
    const std::filesystem::path err = folder.parent_path() / (folder.filename().string() + ".stderr");
    std::string command = "cd " + text::Escape(folder.string(), text::EscapeFor::ShellWord) + " && " + text::Escape(THORNBRAKE_SIM_EXE, text::EscapeFor::ShellWord);
    for (const std::string& arg : args) command += " " + text::Escape(arg, text::EscapeFor::ShellWord);
    // When stdoutTo replaces the capture, the removed file yields empty text instead of an earlier
    // run's output.
    std::filesystem::remove(out);
    command += (stdoutTo.empty() ? " >" + text::Escape(out.string(), text::EscapeFor::ShellWord) : " " + stdoutTo) +
               " 2>" + text::Escape(err.string(), text::EscapeFor::ShellWord) + " </dev/null";
    const int status = std::system(command.c_str());
    ToolRun run;
    // A run ended by a signal gives -1, which no exit code can equal.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ToolStderr(err);
    return run;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ToolStderr(const std::filesystem::path& file) {
    constexpr std::string_view kFiberNotice = "doesn't fully support makecontext/swapcontext";
    std::istringstream lines(ReadFile(file));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(kFiberNotice) != std::string::npos) continue;
        kept += line;
        // A newline is restored unless the line ended at end of file, so the result ends in a
        // newline exactly when the tool's output did.
        if (!lines.eof()) kept += '\n';
    }
    return kept;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

nlohmann::json ReadJson(const std::filesystem::path& file) { return nlohmann::json::parse(ReadFile(file)); }

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator order is unspecified; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path Bundled(const std::string& name) {
    return std::filesystem::path(THORNBRAKE_SOURCE_DIR) / "scenarios" / name;
}

nlohmann::json RunScenarioReport(const std::string& name, const std::string& scenario) {
    const std::filesystem::path folder = ScratchFolder(name);
    WriteFile(folder / (name + ".toml"), scenario);
    const ToolRun run = RunTool({"run", name + ".toml", "--json", name + ".json"}, folder);
    // Thrown, so the test stops here and reports why, instead of reading a
    // report that is not there.
    if (run.exitCode != 0) {
        throw std::runtime_error(name + ": thornbrake-sim exited " + std::to_string(run.exitCode) +
                                 ": " + run.err);
    }
    return ReadJson(folder / (name + ".json"));
}

}  // namespace thornbrake::cli::testing_support
