// fmt finds the shortest digits that read back (Dragonbox, on the value's own
// precision, so 0.3f gives 0.3); this file only lays them out the way
// std::to_chars does. No printf on the way: the page's C library formats
// through 128-bit soft floats, which made number formatting most of a run's
// time there.
#include "sim/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace thornbrake::text {
namespace {

// A finite value as sign, significant digits d0 d1 ... (no leading or
// trailing zeros; "0" for zero) and the power of ten of d0.
struct Decimal {
    bool negative = false;
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

template <class T>
Decimal ShortestDecimal(T value) {
    // fmt's "{}" writes the shortest digits in fixed or exponent form, as it
    // sees fit: "-1.5e-07", "123456790", "0.0001", "0".
    char text[48];
    const auto written = fmt::format_to_n(text, sizeof text - 1, "{}", value);
    const char* const end = written.out;
    Decimal d;
    const char* c = text;
    if (c != end && *c == '-') {
        d.negative = true;
        ++c;
    }
    int beforePoint = 0;
    bool afterPoint = false;
    for (; c != end && *c != 'e'; ++c) {
        if (*c == '.') {
            afterPoint = true;
            continue;
        }
        if (d.count == 0 && *c == '0') {
            // A leading zero: the point moves one digit to the right.
            if (!afterPoint) continue;
            --beforePoint;
            continue;
        }
        if (d.count < static_cast<int>(sizeof d.digits)) d.digits[d.count++] = *c;
        if (!afterPoint) ++beforePoint;
    }
    int exponent = 0;
    if (c != end) std::from_chars(c + (c[1] == '+' ? 2 : 1), end, exponent);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) {
        d.digits[d.count++] = '0';
        return d;
    }
    d.exponent = beforePoint - 1 + exponent;
    return d;
}

// d0[.d1...]e+XX, at least two exponent digits.
std::size_t Scientific(const Decimal& d, char* out) {
    std::size_t n = 0;
    if (d.negative) out[n++] = '-';
    out[n++] = d.digits[0];
    if (d.count > 1) {
        out[n++] = '.';
        std::memcpy(out + n, d.digits + 1, static_cast<std::size_t>(d.count - 1));
        n += static_cast<std::size_t>(d.count - 1);
    }
    out[n++] = 'e';
    out[n++] = d.exponent < 0 ? '-' : '+';
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    if (magnitude < 10) out[n++] = '0';
    n += static_cast<std::size_t>(fmt::format_to(out + n, "{}", magnitude) - (out + n));
    return n;
}

// The digits without an exponent. A whole number is written with its exact
// digits, as std::to_chars does (123456792.0f is "123456792", not the
// shortest digits padded with zeros).
template <class T>
std::size_t Fixed(const Decimal& d, T value, char* out, std::size_t room) {
    std::size_t n = 0;
    if (d.negative) out[n++] = '-';
    if (d.exponent >= d.count - 1) {
        const double magnitude = std::fabs(static_cast<double>(value));
        if (magnitude < 18446744073709551616.0) {
            const auto whole = static_cast<unsigned long long>(magnitude);
            return n + static_cast<std::size_t>(fmt::format_to(out + n, "{}", whole) - (out + n));
        }
        // Beyond 2^64 (rare): the exact digits from the C library.
        return n + static_cast<std::size_t>(std::snprintf(out + n, room - n, "%.0f", magnitude));
    }
    if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        std::memcpy(out + n, d.digits, static_cast<std::size_t>(whole));
        n += static_cast<std::size_t>(whole);
        out[n++] = '.';
        std::memcpy(out + n, d.digits + whole, static_cast<std::size_t>(d.count - whole));
        return n + static_cast<std::size_t>(d.count - whole);
    }
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 0; i < -d.exponent - 1; ++i) out[n++] = '0';
    std::memcpy(out + n, d.digits, static_cast<std::size_t>(d.count));
    return n + static_cast<std::size_t>(d.count);
}

template <class T>
void Append(std::string& out, T value, Notation notation) {
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
        return;
    }
    const Decimal d = ShortestDecimal(value);
    char scientific[48];
    const std::size_t s = Scientific(d, scientific);
    char fixed[400];
    const std::size_t f = Fixed(d, value, fixed, sizeof fixed);
    const bool useFixed = notation == Notation::Shortest ? f <= s : notation == Notation::Fixed;
    out.append(useFixed ? fixed : scientific, useFixed ? f : s);
}

}  // namespace

void AppendNumber(std::string& out, double value, Notation notation) { Append(out, value, notation); }
void AppendNumber(std::string& out, float value, Notation notation) { Append(out, value, notation); }

std::string NumberText(double value, Notation notation) {
    std::string text;
    Append(text, value, notation);
    return text;
}

std::string NumberText(float value, Notation notation) {
    std::string text;
    Append(text, value, notation);
    return text;
}

}  // namespace thornbrake::text
