// What emscripten 3.1.6's libc++ lacks of C++20 and the shared code uses:
// std::bit_cast, and std::to_chars for float and double. Included ahead of
// every source of the web build, so the shared code stays as it is; the
// floating-point part is defined once, in libcxx_gaps.cpp.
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

namespace thornbrake_libcxx_gaps {

enum class Notation { Shortest, Fixed, Scientific };

// The shortest form that reads back exactly, as std::to_chars(first, last,
// value[, format]) writes it: the fewest significant digits that round-trip,
// in fixed or scientific notation as asked, or whichever is shorter (fixed on
// a tie). Defined in libcxx_gaps.cpp, linked into the page's module.
std::to_chars_result ShortestChars(char* first, char* last, float value, Notation notation);
std::to_chars_result ShortestChars(char* first, char* last, double value, Notation notation);

}  // namespace thornbrake_libcxx_gaps

#if !defined(__cpp_lib_to_chars)
namespace thornbrake_libcxx_gaps {

constexpr Notation NotationOf(std::chars_format format) {
    return format == std::chars_format::fixed        ? Notation::Fixed
           : format == std::chars_format::scientific ? Notation::Scientific
                                                     : Notation::Shortest;
}

}  // namespace thornbrake_libcxx_gaps

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return thornbrake_libcxx_gaps::ShortestChars(first, last, value, thornbrake_libcxx_gaps::Notation::Shortest);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return thornbrake_libcxx_gaps::ShortestChars(first, last, value, thornbrake_libcxx_gaps::Notation::Shortest);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return thornbrake_libcxx_gaps::ShortestChars(first, last, value, thornbrake_libcxx_gaps::NotationOf(format));
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return thornbrake_libcxx_gaps::ShortestChars(first, last, value, thornbrake_libcxx_gaps::NotationOf(format));
}

}  // namespace std
#endif
