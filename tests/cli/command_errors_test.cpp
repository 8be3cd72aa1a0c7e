// How a command's failure reaches the user: one line and exit code 2,
// whatever was thrown. Before the one catch ladder, run and stats caught
// std::runtime_error only, so a JSON type error or a logic_error ended in
// std::terminate, and stats dropped the host error's prefix.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/cli_errors.h"
#include "sim/host_error.h"
#include "sim/scenario/scenario_error.h"

namespace thornbrake::cli {
namespace {

// What `body` prints to the error stream, and its exit code.
std::pair<int, std::string> Guarded(const std::function<int()>& body) {
    std::FILE* err = std::tmpfile();
    const int code = ReportingErrors(err, body);
    std::rewind(err);
    std::string text;
    for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err)) text += static_cast<char>(c);
    std::fclose(err);
    return {code, text};
}

[[noreturn]] void ThrowJsonTypeError() {
    // A string that is not UTF-8, as a file name with Latin-1 bytes gives.
    const nlohmann::json j = std::string("caf\xE9.toml");
    (void)j.dump();
    throw std::runtime_error("dump did not throw");
}

TEST(CommandErrors, EveryKindOfErrorIsOneLineAndExitTwo) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        std::string line;
    };
    const Case cases[] = {
        {"scenario", [] { throw scenario::ScenarioError("a.toml", 3, 7, "unknown key 'x'"); },
         "a.toml:3:7: unknown key 'x'\n"},
        {"input", [] { throw InputError("b.ini: cannot read a settings file"); },
         "thornbrake-sim: b.ini: cannot read a settings file\n"},
        {"host", [] { throw sim::HostError("unknown operation 12"); },
         "thornbrake-sim: the simulated host stopped the plugin: unknown operation 12\n"},
        {"logic", [] { throw std::logic_error("fiber resumed twice"); },
         "thornbrake-sim: internal error: fiber resumed twice\n"},
        {"worded", [] { throw WordedError("thornbrake-sim: the simulated host stopped the plugin: x"); },
         "thornbrake-sim: the simulated host stopped the plugin: x\n"},
        {"runtime", [] { throw std::runtime_error("out.json: cannot write"); },
         "thornbrake-sim: out.json: cannot write\n"},
    };
    for (const Case& c : cases) {
        const auto [code, text] = Guarded([&] {
            c.thrower();
            return 0;
        });
        EXPECT_EQ(code, kExitBadInput) << c.name;
        EXPECT_EQ(text, c.line) << c.name;
    }
    const auto [code, text] = Guarded([]() -> int { ThrowJsonTypeError(); });
    EXPECT_EQ(code, kExitBadInput);
    EXPECT_EQ(text.rfind("thornbrake-sim: cannot write the JSON: [json.exception.type_error.316]", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(CommandErrors, ABodyThatSucceedsKeepsItsExitCode) {
    EXPECT_EQ(Guarded([] { return kExitWarnings; }), std::make_pair(kExitWarnings, std::string()));
}

}  // namespace
}  // namespace thornbrake::cli
