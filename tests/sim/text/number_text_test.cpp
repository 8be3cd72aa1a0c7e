// Every number the tools write goes through text::NumberText, on fmt's
// shortest digits, laid out as std::to_chars lays them out. Held to the
// native C++ library's std::to_chars, here, on edge values and on random bit
// patterns of every magnitude: the page, whose C++ library has none, writes
// the very same text as the command line.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sim/text/number_text.h"

namespace {

using thornbrake::text::Notation;

template <class T>
std::string Library(T value, Notation notation) {
    char buffer[512];
    const auto [end, ec] =
        notation == Notation::Shortest ? std::to_chars(buffer, buffer + sizeof buffer, value)
        : notation == Notation::Fixed  ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                       : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    EXPECT_EQ(ec, std::errc{});
    return std::string(buffer, end);
}

template <class T>
std::string Page(T value, Notation notation) {
    return thornbrake::text::NumberText(value, notation);
}

template <class T>
void ExpectSameText(T value) {
    for (const Notation notation : {Notation::Shortest, Notation::Fixed, Notation::Scientific}) {
        ASSERT_EQ(Page(value, notation), Library(value, notation))
            << "value with bits " << std::hex << std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(value)
            << ", notation " << static_cast<int>(notation);
    }
}

template <class T>
std::vector<T> EdgeValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> values{T(0),         -T(0),       T(1),           T(-1),        T(0.1),       T(0.3),
                          T(100),       T(1e-5),     T(1e-4),        T(123456.75), T(1e15),      T(1e16),
                          T(1e22),      T(2.5),      T(9.5),         T(0.001),     L::min(),     L::max(),
                          L::lowest(),  L::denorm_min(), L::epsilon(), T(16777216), T(16777217), T(123456792),
                          T(1) / T(3),  T(2147483648.0), T(-2147483648.0), T(34.35), T(8.33),    T(20.83)};
    // Powers of two, where the values that read back lie unevenly.
    for (int e = L::min_exponent - 1; e <= L::max_exponent - 1; e += 7) values.push_back(std::ldexp(T(1), e));
    return values;
}

TEST(NumberText, EdgeValuesReadAsTheLibraryWritesThem) {
    for (const float value : EdgeValues<float>()) ExpectSameText(value);
    for (const double value : EdgeValues<double>()) ExpectSameText(value);
}

TEST(NumberText, RandomBitPatternsOfEveryMagnitude) {
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 100000; ++i) {
        const auto bits = random();
        const float single = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const double wide = std::bit_cast<double>(bits);
        if (std::isfinite(single)) ExpectSameText(single);
        if (std::isfinite(wide)) ExpectSameText(wide);
    }
}

TEST(NumberText, NotANumberAndInfinityAsTheLibraryWritesThem) {
    for (const double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
        ExpectSameText(value);
        ExpectSameText(static_cast<float>(value));
    }
}

}  // namespace
