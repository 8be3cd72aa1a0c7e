// Reading a whole input file, with a clear message when it cannot be read or
// is larger than its kind of file may be.
#pragma once

#include <filesystem>
#include <string>

#include "sim/scenario/input_limits.h"

namespace thornbrake::app {

// Throws InputError naming the file and `limit.subject` ("a settings
// file"). Reading stops past the limit, so an endless device or a huge file
// costs no more than the limit: "big.ini is 1.2 GiB; a settings file is read
// up to 1 MiB".
std::string ReadTextFile(const std::filesystem::path& file, const scenario::InputLimit& limit);

}  // namespace thornbrake::app
