// The integer pieces every exact computation of the arithmetic is made of:
// the 128-bit integers that hold an exact product or an aligned sum, their
// leading zeros, the nearest-even rounding decision, the rounding of a
// significand to an integer, and the integer square root. Each is written
// here once; the software unit, the easy operands, the power primitives and
// the number text all use these.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "support/arithmetic/integer128.hpp"

namespace prismola {

// The compiler's 128-bit integers where the target has them (a GCC and
// clang extension, no such type in ISO C++: marked here once so that
// pedantic warnings stay on everywhere else); our own on the 32-bit
// targets, which behave the same.
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 uint128;
__extension__ typedef __int128 int128;
#else
using uint128 = Unsigned128;
using int128 = Signed128;
#endif

// The number of leading zero bits of v, for v != 0 (the builtin needs no
// test for a zero half, which std::countl_zero makes on plain x86-64).
constexpr int leadingZeros(uint128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<std::uint64_t>(v));
}

// Round to nearest, ties to even: whether the kept bits go up by one, given
// whether they are odd, the dropped bits `rest` and `half`, the value of
// half a unit of the last kept bit in the same scale as `rest`. A remainder
// works as `rest` too: twice the remainder against the divisor. Without a
// branch (| and &, not || and &&): up and down are about as likely, and a
// mispredicted branch costs more than the comparisons.
template <class Unsigned>
constexpr bool roundsUp(bool keptOdd, Unsigned rest, std::type_identity_t<Unsigned> half) {
    return (rest > half) | ((rest == half) & keptOdd);
}

// significand * 2^(exponent - 63) rounded to an integer, ties to even, for
// exponents below 64: its magnitude (2^64 would not fit, and never comes
// from an exponent below 63) and whether anything was dropped.
struct IntegerPart {
    std::uint64_t magnitude;
    bool inexact;
};

constexpr IntegerPart nearestInteger(std::uint64_t significand, std::int32_t exponent) {
    const int shift = 63 - exponent;
    if (shift <= 0) return {significand << -shift, false};
    if (shift > 64) return {0, significand != 0};
    const std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift == 64 ? significand : significand & ((1ULL << shift) - 1);
    const std::uint64_t half = 1ULL << (shift - 1);
    return {kept + (roundsUp((kept & 1) != 0, rest, half) ? 1 : 0), rest != 0};
}

// floor(sqrt(n)) for 2^126 <= n < 2^128, and n minus its square: a double
// estimate from the top 64 bits (within 2^12 of the root), one correction
// step from the exact residual, and a last adjustment by the remainder. The
// correction multiplies by 1 / (2 root), made while the residual is: no step
// waits on a division. The step is the Newton step r + (n - r^2) / (2r) to
// within 2^-39 (its own excess (sqrt(n) - r)^2 / (2r) < 2^-40 and the
// rounding of the doubles), cut towards zero: that leaves r from one below
// the root (an estimate below it) to two above (an estimate above it, and
// sqrt(n) within 2^-39 below an integer, as for n = m^2 - 1).
struct IntegerRoot {
    std::uint64_t root;
    uint128 remainder;
};

inline IntegerRoot integerSquareRoot(uint128 n) {
    // Through signed conversions (an unsigned one takes a branch): the top
    // 63 bits give the estimate as well.
    const auto top = static_cast<std::int64_t>(n >> 65);
    const double root = __builtin_sqrt(static_cast<double>(top) * 2);  // sqrt(n) * 2^-32
    const double halfInverse = 0x1p-33 / root;                         // 1 / (2 sqrt(n))
    // (kept below 2^64, within 2^12 of the largest root)
    const double half = std::min(root * 0x1p31, 0x1p63 - 0x1p10);
    std::uint64_t r = static_cast<std::uint64_t>(static_cast<std::int64_t>(half)) << 1;
    const auto residual = static_cast<int128>(n - uint128{r} * r);  // |residual| < 2^78
    const double step = static_cast<double>(static_cast<std::int64_t>(residual >> 16)) * 0x1p16 * halfInverse;
    r += static_cast<std::uint64_t>(static_cast<std::int64_t>(step));
    uint128 remainder = n - uint128{r} * r;  // negative as a signed value when r is too large
    if (static_cast<int128>(remainder) < 0) {
        // (r + 1)^2 - r^2 = 2r + 1, taken back once or twice
        do {
            --r;
            remainder += (uint128{r} << 1) + 1;
        } while (static_cast<int128>(remainder) < 0);
        return {r, remainder};
    }
    const uint128 twice = uint128{r} << 1;
    if (remainder > twice) return {r + 1, remainder - twice - 1};
    return {r, remainder};
}

}  // namespace prismola
