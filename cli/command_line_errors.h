// A command line that could not be parsed is told as every other error is:
// after "thornbrake-sim: ", with the nearest option for a misspelt one and
// where the options are listed.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace thornbrake::cli {

// The lines to print for `error`, raised by `app` parsing `args` (argv
// without the program's name).
std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& error, const std::vector<std::string>& args);

// The command (or `app` itself) whose help `args` ask for with -h or
// --help, whatever else they hold; nullptr when they do not.
const CLI::App* HelpAsked(const CLI::App& app, const std::vector<std::string>& args);

}  // namespace thornbrake::cli
