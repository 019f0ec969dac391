// The 80-bit extended value: sign, 15-bit exponent (bias 16383) and a 64-bit
// significand with an explicit leading bit, laid out as the processor keeps it
// in memory. A plain value; its arithmetic lives behind the arithmetic unit.
#pragma once

#include <cstdint>

namespace prismola {

struct Extended {
    std::uint64_t significand = 0;
    // Bit 15 sign, bits 0-14 biased exponent; the bits above are always
    // zero. A full word, not 16 bits: the compiler then passes the value in
    // two registers instead of storing the 16 bits and loading a word back.
    std::uint64_t signExponent = 0;

    constexpr bool negative() const { return (signExponent & 0x8000) != 0; }
    constexpr int exponentField() const { return static_cast<int>(signExponent & 0x7FFF); }
    constexpr bool operator==(const Extended&) const = default;
};

inline constexpr int extendedBias = 16383;
inline constexpr int extendedMaxExponentField = 0x7FFF;

constexpr Extended makeExtended(bool negative, int exponentField, std::uint64_t significand) {
    return Extended{significand, static_cast<std::uint64_t>((negative ? 0x8000 : 0) | (exponentField & 0x7FFF))};
}

constexpr Extended absolute(Extended x) {
    x.signExponent &= 0x7FFF;
    return x;
}

constexpr Extended negated(Extended x) {
    x.signExponent ^= 0x8000;
    return x;
}

// Zero and the subnormals (exponent field 0, denormal operands) both count as
// "zero-like" in the classification of the power operation.
constexpr bool isZeroOrDenormal(Extended x) { return x.exponentField() == 0; }
constexpr bool isNaN(Extended x) {
    return x.exponentField() == extendedMaxExponentField && (x.significand << 1) != 0;
}
constexpr bool isInfinite(Extended x) {
    return x.exponentField() == extendedMaxExponentField && (x.significand << 1) == 0;
}

}  // namespace prismola
