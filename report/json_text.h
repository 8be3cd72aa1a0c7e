// JSON as text, laid out as nlohmann::json's dump(2) lays it out, but with
// every floating-point number written by its shortest round-trip form (the
// library's own writer sometimes adds digits: 182.08886999999999 for
// 182.08887) and strings escaped as the trace escapes them, text that is not
// UTF-8 replaced rather than thrown at (sim/text/).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace thornbrake::report {

// Ends with a newline, ready for a file.
std::string JsonText(const nlohmann::json& value);

}  // namespace thornbrake::report
