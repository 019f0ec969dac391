// The 80-bit extended value: sign, 15-bit exponent (bias 16383) and a 64-bit
// significand with an explicit leading bit, laid out as the processor keeps it
// in memory. A plain value; its arithmetic lives behind the arithmetic unit.
// Here too, once for every user: its constants, taking it and a double
// apart, and the exact packing of an integer or of a double (the rounding
// of a wide result is in extended_rounding.hpp).
#pragma once

#include <bit>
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
inline constexpr std::uint64_t leadingBit = 1ULL << 63;  // the explicit integer bit of the significand

constexpr Extended makeExtended(bool negative, int exponentField, std::uint64_t significand) {
    return Extended{significand, static_cast<std::uint64_t>((negative ? 0x8000 : 0) | (exponentField & 0x7FFF))};
}

inline constexpr Extended extendedOne = makeExtended(false, extendedBias, leadingBit);
inline constexpr Extended extendedTwo = makeExtended(false, extendedBias + 1, leadingBit);

constexpr Extended signedZero(bool negative) { return makeExtended(negative, 0, 0); }
constexpr Extended signedInfinity(bool negative) {
    return makeExtended(negative, extendedMaxExponentField, leadingBit);
}

constexpr Extended absolute(Extended x) {
    x.signExponent &= 0x7FFF;
    return x;
}

constexpr Extended negated(Extended x) {
    x.signExponent ^= 0x8000;
    return x;
}

constexpr bool isZero(Extended x) { return x.exponentField() == 0 && x.significand == 0; }
// Zero and the subnormals (exponent field 0, denormal operands) both count as
// "zero-like" in the classification of the power operation.
constexpr bool isZeroOrDenormal(Extended x) { return x.exponentField() == 0; }
// A normal number: an exponent field neither 0 nor all ones, and the leading
// bit set (unnormals have it clear).
constexpr bool isNormal(Extended x) {
    return x.exponentField() != 0 && x.exponentField() != extendedMaxExponentField && (x.significand & leadingBit) != 0;
}
constexpr bool isNaN(Extended x) { return x.exponentField() == extendedMaxExponentField && (x.significand << 1) != 0; }
constexpr bool isInfinite(Extended x) {
    return x.exponentField() == extendedMaxExponentField && (x.significand << 1) == 0;
}

// A finite value taken apart: significand * 2^(exponent - 63), the
// significand normalised (bit 63 set) for every non-zero value, denormals
// and pseudo-denormals included (their exponent field counts as 1), and 0
// for a zero. For zeros, denormals and normal numbers: the caller sorts out
// infinities, NaNs and unnormals first.
struct FiniteParts {
    bool negative;
    std::int32_t exponent;
    std::uint64_t significand;
};

constexpr FiniteParts finiteParts(Extended x) {
    const int field = x.exponentField();
    if (field != 0 || x.significand == 0) return {x.negative(), field - extendedBias, x.significand};
    const int shift = std::countl_zero(x.significand);
    return {x.negative(), 1 - extendedBias - shift, x.significand << shift};
}

// An integer of up to 64 bits as the extended value it equals exactly (a
// zero of the given sign for 0).
constexpr Extended extendedOfInteger(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return signedZero(negative);
    const int shift = std::countl_zero(magnitude);
    return makeExtended(negative, extendedBias + 63 - shift, magnitude << shift);
}

// The fields of the bit pattern of an IEEE interchange format (a single or
// a double) with the given numbers of fraction and exponent bits.
struct InterchangeFields {
    bool negative;
    int exponentField;       // all ones: an infinity or a NaN
    std::uint64_t fraction;  // the stored bits, without the hidden one
};

constexpr InterchangeFields interchangeFields(std::uint64_t bits, int fractionBits, int exponentBits) {
    return {((bits >> (fractionBits + exponentBits)) & 1) != 0,
            static_cast<int>((bits >> fractionBits) & ((1ULL << exponentBits) - 1)),
            bits & ((1ULL << fractionBits) - 1)};
}

inline constexpr int doubleBias = 1023;
inline constexpr int doubleMaxExponentField = 0x7FF;
inline constexpr std::uint64_t doubleHiddenBit = 1ULL << 52;

constexpr InterchangeFields doubleFields(std::uint64_t bits) { return interchangeFields(bits, 52, 11); }

// A finite double, subnormal ones included, as the normal extended value it
// equals exactly (a zero stays a zero).
constexpr Extended extendedOfFiniteDouble(std::uint64_t bits) {
    const InterchangeFields d = doubleFields(bits);
    if (d.exponentField != 0)
        return makeExtended(d.negative, d.exponentField + extendedBias - doubleBias, leadingBit | d.fraction << 11);
    if (d.fraction == 0) return signedZero(d.negative);
    // fraction * 2^-1074 = (fraction << shift) * 2^(-1011 - shift - 63)
    const int shift = std::countl_zero(d.fraction);
    return makeExtended(d.negative, extendedBias - 1011 - shift, d.fraction << shift);
}

}  // namespace prismola
