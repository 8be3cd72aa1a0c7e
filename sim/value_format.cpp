#include "sim/value_format.h"

#include <charconv>
#include <cmath>

#include "sim/text/number_text.h"

namespace thornbrake::sim {

void AppendInt(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendFloat(std::string& out, float value, bool json) {
    if (!std::isfinite(value)) {
        const std::string_view word = std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
        if (json) out += '"';
        out += word;
        if (json) out += '"';
        return;
    }
    const std::size_t start = out.size();
    text::AppendNumber(out, value);
    // JSON readers take "41" and "-0" for integers, which loses the sign of
    // zero and the kind; a float always shows a point or an exponent there.
    if (json && std::string_view(out).substr(start).find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace thornbrake::sim
