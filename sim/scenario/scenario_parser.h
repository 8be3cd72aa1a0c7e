// Reads a scenario file (TOML). Every field is documented in
// docs/scenarios.md. A mistake throws ScenarioError with the file, line and
// column of the offending key or value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "sim/scenario/scenario.h"
#include "sim/scenario/scenario_error.h"

namespace thornbrake::scenario {

// Seeds run from 0 to the largest whole number a TOML file can hold; the
// command line takes the same range.
inline constexpr std::uint64_t kMaxSeed = 9'223'372'036'854'775'807u;
inline constexpr std::string_view kSeedRange = "a whole number from 0 to 9223372036854775807";

struct ParseOptions {
    // Refuse a `settings` file that cannot be read. A front end that runs
    // every scenario with settings of its own (the page) turns it off and
    // only names the file.
    bool settingsFileMustExist = true;
};

Scenario LoadScenario(const std::filesystem::path& file, const ParseOptions& options = {});

// The same from text already in memory; `file` names it in messages and
// anchors a relative settings path.
Scenario ParseScenario(std::string_view text, const std::filesystem::path& file, const ParseOptions& options = {});

}  // namespace thornbrake::scenario
