// The 80-bit extended value: sign, 15-bit exponent (bias 16383) and a 64-bit
// significand with an explicit leading bit, laid out as the processor keeps it
// in memory. A plain value; its arithmetic lives behind the arithmetic unit.
// Here too, once for every user: its constants, taking it and a double
// apart, and the exact packing of an integer or of a wide exact result
// rounded to nearest-even.
#pragma once

#include <cstdint>
#include <optional>

#include "support/arithmetic/wide_integer.hpp"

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

// How a rounding up is carried out: as an add of the decision, for results
// that round up and down about as often, so that no branch is mispredicted;
// or as a branch, where the result feeds a chain of further roundings that
// a predicted branch need not wait for.
enum class RoundingCode : bool { Add, Branch };

// The top 64 bits of a normalised value (bit 127 set) rounded to
// nearest-even, with the exponent of its leading bit, which a carry out of
// the 64 bits raises by one.
struct Rounded64 {
    std::uint64_t significand;
    int exponent;
};

template <RoundingCode code = RoundingCode::Add>
constexpr Rounded64 roundedTop64(uint128 value, int exponent) {
    std::uint64_t q = static_cast<std::uint64_t>(value >> 64);
    const auto rest = static_cast<std::uint64_t>(value);
    if constexpr (code == RoundingCode::Add) {
        q += roundsUp((q & 1) != 0, rest, 1ULL << 63) ? 1 : 0;
        if (q == 0) [[unlikely]]
            q = leadingBit, ++exponent;
    } else if (rest > 1ULL << 63 || roundsUp((q & 1) != 0, rest, 1ULL << 63)) {  // the common case decides first
        if (++q == 0) [[unlikely]]
            q = leadingBit, ++exponent;
    }
    return {q, exponent};
}

// value * 2^(exponent - 127) for a normalised value, rounded to
// nearest-even at 64 bits: the extended number when it is normal, nothing
// when it would be subnormal or beyond the largest finite value.
constexpr std::optional<Extended> roundedNormalised(bool negative, uint128 value, int exponent) {
    const Rounded64 r = roundedTop64(value, exponent);
    const int field = r.exponent + extendedBias;
    if (field < 1 || field >= extendedMaxExponentField) return std::nullopt;
    return makeExtended(negative, field, r.significand);
}

// The same for any value != 0: its leading zeros go into the exponent first.
constexpr std::optional<Extended> roundedNormal(bool negative, uint128 value, int exponent) {
    const int zeros = leadingZeros(value);
    return roundedNormalised(negative, value << zeros, exponent - zeros);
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
