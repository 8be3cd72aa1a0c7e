// Exit codes, the errors that end a command, and the one place that turns
// any of them into a message.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/input_error.h"

namespace thornbrake::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitWarnings = 1;  // check-settings --strict found something
inline constexpr int kExitBadInput = 2;  // bad arguments, unreadable or invalid files

// A file or argument the user gave cannot be used; the message names it.
using app::InputError;

// An output that could not be written (a full disk, a closed stream, a
// trace past its limit); the message names the file and the reason.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error already worded for the user in full (for example in a worker
// process, by ErrorLine); printed as it is.
class WordedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line that tells the user about `error`: a scenario's mistakes as
// FILE:LINE:COLUMN, everything else after "thornbrake-sim: ", with what
// kind of failure it was.
std::string ErrorLine(const std::exception& error);

// Runs a command's body. Whatever it throws is printed to `err` as one
// ErrorLine and gives exit code 2; otherwise the body's exit code.
int ReportingErrors(std::FILE* err, const std::function<int()>& body);

}  // namespace thornbrake::cli
