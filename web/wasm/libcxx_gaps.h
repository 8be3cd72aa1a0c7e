// What emscripten 3.1.6's libc++ lacks of C++20 and the shared code uses:
// std::bit_cast, and std::to_chars for float and double. Included ahead of
// every source of the web build, so the shared code stays as it is.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

namespace thornbrake_libcxx_gaps {

enum class Notation { Shortest, Fixed, Scientific };

// The shortest form that reads back exactly, as std::to_chars(first, last,
// value[, format]) writes it: the fewest significant digits that round-trip
// (printf's correctly rounded %e at growing precision), written in fixed or
// scientific notation as asked, or whichever is shorter, fixed on a tie.
template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value, Notation notation = Notation::Shortest) {
    char sci[48];
    if (!std::isfinite(value)) {
        std::snprintf(sci, sizeof sci, "%s%s", std::signbit(static_cast<double>(value)) ? "-" : "",
                      std::isnan(value) ? "nan" : "inf");
    } else {
        constexpr int kMostDigits = sizeof(T) == 4 ? 9 : 17;
        const auto readsBack = [value](const char* candidate) {
            return (sizeof(T) == 4 ? static_cast<T>(std::strtof(candidate, nullptr))
                                   : static_cast<T>(std::strtod(candidate, nullptr))) == value;
        };
        // Only next to a power of two do the values that read back lie
        // unevenly around it, so that a neighbour of the rounded digits may
        // read back where the rounded ones do not.
        int binaryExponent = 0;
        const bool powerOfTwo = std::frexp(static_cast<double>(value), &binaryExponent) == 0.5 ||
                                std::frexp(static_cast<double>(value), &binaryExponent) == -0.5;
        // Whether `precision` digits after the first can read back; leaves
        // the digits in `sci` when they can. More digits never read back
        // worse, so the fewest are found by bisection.
        const auto fits = [&](int precision) {
            std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(value));
            if (readsBack(sci)) return true;
            if (!powerOfTwo) return false;
            unsigned long long digits = 0;
            for (const char* c = sci; *c != 'e'; ++c) {
                if (*c >= '0' && *c <= '9') digits = digits * 10 + static_cast<unsigned>(*c - '0');
            }
            const int exponent = std::atoi(std::strchr(sci, 'e') + 1) - precision;
            for (const long long step : {1LL, -1LL}) {
                char candidate[48];
                std::snprintf(candidate, sizeof candidate, "%s%llue%d", std::signbit(value) ? "-" : "",
                              digits + static_cast<unsigned long long>(step), exponent);
                if (readsBack(candidate)) {
                    // Back into the %e shape for the code below.
                    char number[24];
                    int length = std::snprintf(number, sizeof number, "%llu",
                                               digits + static_cast<unsigned long long>(step));
                    const int scale = exponent + length - 1;
                    if (length > precision + 1) --length;  // 99..9 + 1: one more digit, all zeros
                    std::snprintf(sci, sizeof sci, "%s%c%s%.*se%+03d", std::signbit(value) ? "-" : "",
                                  number[0], length > 1 ? "." : "", length - 1, number + 1, scale);
                    return true;
                }
            }
            return false;
        };
        int low = 0;
        int high = kMostDigits - 1;  // always reads back
        while (low < high) {
            const int middle = (low + high) / 2;
            if (fits(middle)) high = middle;
            else low = middle + 1;
        }
        fits(low);
    }
    std::string_view text(sci);
    char out[400];
    std::size_t length = 0;
    if (const std::size_t e = text.find('e'); e != std::string_view::npos) {
        const bool negative = text.front() == '-';
        std::string_view mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
        const int exponent = std::atoi(sci + e + 1);
        char digits[24] = {};
        std::size_t count = 0;
        for (char c : mantissa) {
            if (c != '.') digits[count++] = c;
        }
        while (count > 1 && digits[count - 1] == '0') --count;
        // Scientific: d[.ddd]e+XX, at least two exponent digits.
        char scientific[48];
        std::size_t s = 0;
        if (negative) scientific[s++] = '-';
        scientific[s++] = digits[0];
        if (count > 1) {
            scientific[s++] = '.';
            for (std::size_t i = 1; i < count; ++i) scientific[s++] = digits[i];
        }
        s += static_cast<std::size_t>(std::snprintf(scientific + s, sizeof scientific - s, "e%c%02d",
                                                    exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent));
        // Fixed: the same digits, padded with zeros.
        char fixed[400];
        std::size_t f = 0;
        if (negative) fixed[f++] = '-';
        if (exponent >= 0 && static_cast<std::size_t>(exponent) + 1 >= count) {
            // A whole number: its exact digits, as long as the padded ones.
            f += static_cast<std::size_t>(std::snprintf(fixed + f, sizeof fixed - f, "%.0f",
                                                        std::fabs(static_cast<double>(value))));
        } else if (exponent >= 0) {
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            for (std::size_t i = 0; i < whole; ++i) fixed[f++] = digits[i];
            if (count > whole) {
                fixed[f++] = '.';
                for (std::size_t i = whole; i < count; ++i) fixed[f++] = digits[i];
            }
        } else {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = 0; i < -exponent - 1; ++i) fixed[f++] = '0';
            for (std::size_t i = 0; i < count; ++i) fixed[f++] = digits[i];
        }
        const bool useFixed = notation == Notation::Shortest ? f <= s : notation == Notation::Fixed;
        length = useFixed ? f : s;
        std::memcpy(out, useFixed ? fixed : scientific, length);
    } else {
        length = text.size();
        std::memcpy(out, text.data(), length);
    }
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, out, length);
    return {first + length, std::errc{}};
}

}  // namespace thornbrake_libcxx_gaps

#if !defined(__cpp_lib_to_chars)
namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return thornbrake_libcxx_gaps::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return thornbrake_libcxx_gaps::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    using thornbrake_libcxx_gaps::Notation;
    return thornbrake_libcxx_gaps::ShortestChars(
        first, last, value,
        format == chars_format::fixed        ? Notation::Fixed
        : format == chars_format::scientific ? Notation::Scientific
                                             : Notation::Shortest);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    using thornbrake_libcxx_gaps::Notation;
    return thornbrake_libcxx_gaps::ShortestChars(
        first, last, value,
        format == chars_format::fixed        ? Notation::Fixed
        : format == chars_format::scientific ? Notation::Scientific
                                             : Notation::Shortest);
}

}  // namespace std
#endif
