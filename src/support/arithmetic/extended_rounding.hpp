// The one rounding of an exact wide result to the 80-bit format: 64 kept
// bits rounded to nearest, ties to even, by what was dropped below them, and
// the carry out of the 64 bits. Every user of the format rounds through it:
// the software unit (which first shifts a subnormal result to the least
// exponent), the easy operands, the power primitives and the number text's
// scaling. Below it, the one rounding of an extended significand to a
// double's 53 bits, which every store to a double goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "support/arithmetic/extended.hpp"
#include "support/arithmetic/wide_integer.hpp"

namespace prismola {

// How a rounding up is carried out: as an add of the decision, for results
// that round up and down about as often, so that no branch is mispredicted;
// or as a branch, where the result feeds a chain of further roundings that
// a predicted branch need not wait for.
enum class RoundingCode : bool { Add, Branch };

// A significand of 64 bits with the exponent of its leading bit.
struct Rounded64 {
    std::uint64_t significand;
    int exponent;
};

// The kept 64 bits, plus one when `up`: a carry out of the 64 bits comes
// only from all ones, which become 2^64 = 2^63 * 2, the significand 2^63
// and the exponent one higher. The exponent may be in any bias; only the
// carry changes it.
template <RoundingCode code = RoundingCode::Add>
constexpr Rounded64 incremented(std::uint64_t kept, int exponent, bool up) {
    if constexpr (code == RoundingCode::Add) {
        kept += up ? 1 : 0;
        if (kept == 0) [[unlikely]]
            kept = leadingBit, ++exponent;
    } else if (up) {
        if (++kept == 0) [[unlikely]]
            kept = leadingBit, ++exponent;
    }
    return {kept, exponent};
}

// The kept 64 bits rounded to nearest-even by the dropped part `rest`:
// `half` is half a unit of the last kept bit in the same scale as `rest`
// (see roundsUp).
template <RoundingCode code = RoundingCode::Add, class Unsigned>
constexpr Rounded64 roundedSignificand(std::uint64_t kept, int exponent, Unsigned rest,
                                       std::type_identity_t<Unsigned> half) {
    if constexpr (code == RoundingCode::Add) return incremented(kept, exponent, roundsUp((kept & 1) != 0, rest, half));
    // the common case decides first
    return incremented<code>(kept, exponent, rest > half || roundsUp((kept & 1) != 0, rest, half));
}

// value * 2^(exponent - 127): its top 64 bits rounded by the low 64, which
// count the dropped part in units of 2^-64 of the last kept bit, so that
// half a unit is 2^63. The value has bit 127 set, or for a subnormal result
// it is shifted right to the least exponent (only all ones can carry, so
// the carry comes only from a normalised value).
template <RoundingCode code = RoundingCode::Add>
constexpr Rounded64 roundedTop64(uint128 value, int exponent) {
    return roundedSignificand<code>(static_cast<std::uint64_t>(value >> 64), exponent,
                                    static_cast<std::uint64_t>(value), std::uint64_t{1} << 63);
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

// A double's significand: 53 bits (fewer for a subnormal result) with the
// exponent of the leading bit, and whether anything was dropped.
struct Rounded53 {
    std::uint64_t significand;
    int exponent;
    bool inexact;
};

// The 64 bits of an extended significand (bit 63 set, or for a subnormal
// result shifted right to the least exponent, with what was shifted out
// kept as `sticky`) rounded to nearest-even at 53 bits: 11 bits dropped,
// and the sticky bit below them, so that half a unit of the last kept bit is
// 0x800 in units of 2^-12 of it. A carry out of the 53 bits comes only from
// all ones, which become 2^53 = 2^52 * 2.
template <RoundingCode code = RoundingCode::Add>
constexpr Rounded53 roundedToDouble(std::uint64_t significand, int exponent, bool sticky = false) {
    constexpr int dropped = 64 - 53;
    std::uint64_t kept = significand >> dropped;
    const std::uint64_t rest = (significand & ((1ULL << dropped) - 1)) << 1 | (sticky ? 1 : 0);
    constexpr std::uint64_t half = 1ULL << dropped;
    bool up;
    if constexpr (code == RoundingCode::Add) {
        up = roundsUp((kept & 1) != 0, rest, half);
    } else {
        up = rest > half || roundsUp((kept & 1) != 0, rest, half);  // the common case decides first
    }
    kept += up ? 1 : 0;
    if (kept >> 53) [[unlikely]]
        kept >>= 1, ++exponent;
    return {kept, exponent, rest != 0};
}

}  // namespace prismola
