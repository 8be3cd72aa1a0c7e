// A single-precision value and the 32 bits it travels as in an argument or
// result slot. (std::bit_cast does the same; not every C++ library the
// simulator is built with has it.)
#pragma once

#include <cstdint>
#include <cstring>

namespace thornbrake::sim {

inline float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::uint32_t BitsOfFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace thornbrake::sim
