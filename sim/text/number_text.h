// The one way numbers become text: the fewest significant digits that read
// back to exactly the same float or double (fmt's shortest digits), laid out
// in fixed or scientific notation. The trace, the reports' JSON, the messages
// and the page all write their numbers here, so that every front end writes
// the very same digits; the layout is std::to_chars' ("1e+06", "0.6",
// "123456792"), without relying on a C++ library that has it.
#pragma once

#include <string>

namespace thornbrake::text {

enum class Notation {
    Shortest,    // fixed or scientific, whichever is shorter (fixed on a tie)
    Fixed,       // never an exponent: "100000", "0.00001"
    Scientific,  // always an exponent: "1e+05"
};

// Appends `value`. A value that is not finite is written "nan", "-nan",
// "inf" or "-inf".
void AppendNumber(std::string& out, double value, Notation notation = Notation::Shortest);
void AppendNumber(std::string& out, float value, Notation notation = Notation::Shortest);

std::string NumberText(double value, Notation notation = Notation::Shortest);
std::string NumberText(float value, Notation notation = Notation::Shortest);

}  // namespace thornbrake::text
