// The examples of docs/cli.md, run as written: every line of its ```sh
// blocks must succeed, and every "$ command" of its plain ``` blocks must
// fail with exit code 2 and print exactly the lines shown under it, writing
// nothing. All in one scratch folder holding a copy of the bundled scenarios.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sim/scenario/input_limits.h"
#include "tool_runner.h"

namespace thornbrake::cli {
namespace {

using namespace testing_support;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct Refused {
    std::vector<std::string> args;
    std::string err;
};

struct Examples {
    std::vector<std::vector<std::string>> succeed;
    std::vector<Refused> refused;
};

Examples ExamplesOf(const std::string& markdown) {
    Examples examples;
    std::istringstream in(markdown);
    std::string line;
    std::string block;  // "" outside a block, else its tag ("sh", "plain")
    bool inExamples = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inExamples = line == "## Examples";
        if (!inExamples) continue;
        if (line.rfind("```", 0) == 0) {
            block = !block.empty() ? "" : line == "```sh" ? "sh" : "plain";
            continue;
        }
        const std::string tool = "thornbrake-sim";
        if (block == "sh" && line.rfind(tool + " ", 0) == 0) {
            const auto words = Words(line);
            examples.succeed.emplace_back(words.begin() + 1, words.end());
        } else if (block == "plain" && line.rfind("$ " + tool + " ", 0) == 0) {
            const auto words = Words(line.substr(2));
            examples.refused.push_back({{words.begin() + 1, words.end()}, ""});
        } else if (block == "plain" && !examples.refused.empty()) {
            examples.refused.back().err += line + "\n";
        }
    }
    return examples;
}

TEST(CliDocs, TheExamplesDoWhatTheDocsSay) {
    const auto folder = ScratchFolder("cli_docs");
    std::filesystem::copy(Bundled(""), folder / "scenarios", std::filesystem::copy_options::recursive);
    const Examples examples = ExamplesOf(ReadFile(std::filesystem::path(THORNBRAKE_SOURCE_DIR) / "docs" / "cli.md"));
    ASSERT_GE(examples.succeed.size(), 5u);
    ASSERT_GE(examples.refused.size(), 3u);
    for (const auto& args : examples.succeed) {
        const ToolRun run = RunTool(args, folder);
        EXPECT_EQ(run.exitCode, 0) << args[0] << " " << (args.size() > 1 ? args[1] : "") << "\n" << run.err;
    }
    for (const Refused& example : examples.refused) {
        const auto before = FilesIn(folder);
        const ToolRun run = RunTool(example.args, folder);
        EXPECT_EQ(run.exitCode, 2) << example.err;
        EXPECT_EQ(run.err, example.err);
        EXPECT_EQ(FilesIn(folder), before) << example.err;
    }
}

// The limits as the table states them, in the command line's docs and in
// the page's (which writes no trace).
TEST(CliDocs, TheLimitsAreListedAsTheTableHasThem) {
    const std::filesystem::path docs = std::filesystem::path(THORNBRAKE_SOURCE_DIR) / "docs";
    const std::string cli = ReadFile(docs / "cli.md");
    const std::string web = ReadFile(docs / "web.md");
    for (const scenario::InputLimit& limit : scenario::kInputLimits) {
        const std::string text = scenario::LimitText(limit);
        EXPECT_NE(cli.find("| " + text + " |"), std::string::npos) << "cli.md lacks: " << text;
        if (limit.subject == scenario::kTraceLimit.subject) continue;
        EXPECT_NE(web.find("- " + text), std::string::npos) << "web.md lacks: " << text;
    }
}

}  // namespace
}  // namespace thornbrake::cli
