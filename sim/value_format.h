// How single values are written in the trace's text and JSON forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace thornbrake::sim {

void AppendInt(std::string& out, std::int64_t value);

// The shortest text that reads back to the same single-precision value:
// "0.6", "-3.25", "1e-07", and a whole number as "41" in text, "41.0" in JSON
// (so that JSON readers keep it a float and keep the sign of -0.0). A value
// JSON cannot hold is written as NaN, Infinity or -Infinity, in JSON as a
// quoted string.
void AppendFloat(std::string& out, float value, bool json);

}  // namespace thornbrake::sim
