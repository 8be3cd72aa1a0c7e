// thornbrake-sim check-settings: the values the plugin will read from a
// settings file, and warnings about what it would silently ignore.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>


namespace thornbrake::cli {

struct CheckSettingsArgs {
    std::string ini;
    bool strict = false;
    std::string writeDefault;
    std::string writeCommented;
    std::string json;
    bool force = false;
};

CLI::App* AddCheckSettingsCommand(CLI::App& app, CheckSettingsArgs& args);

int RunCheckSettings(const CheckSettingsArgs& args, std::FILE* out, std::FILE* err);

}  // namespace thornbrake::cli
