// power(y, 2), the square of every table row, by the general power's own
// steps done in integers: t = x log2 y from the fast first step, its split
// into i and f, u = 2^|f| - 1, v = 1 + u, 1 / v, the scaling by 2^i. Each
// step gives the correctly rounded value of the same operation, so the bits
// are those of the general path, which takes every operand where a step
// would leave the normal range or a first step cannot decide.
#include <bit>
#include <cstdint>

#include "support/arithmetic/power/fast_power.hpp"
#include "support/arithmetic/power/power_primitives.hpp"
#include "support/arithmetic/arithmetic.hpp"
#include "support/arithmetic/extended_rounding.hpp"
#include "support/arithmetic/power.hpp"

namespace prismola {
namespace {

// t = i + f with i the nearest integer (ties to even), for |t| < 2^14; f
// is exact, its magnitude as an extended value.
struct Split {
    std::int32_t i = 0;
    bool fNegative = false;
    Extended fMagnitude;
};

Split split(Extended t) {
    const int e = t.exponentField() - extendedBias;
    if (e < -1) return {0, t.negative(), absolute(t)};        // |t| < 1/2
    const uint128 fixed = uint128{t.significand} << (e + 1);  // |t| * 2^64
    auto whole = static_cast<std::uint64_t>(fixed >> 64);
    auto rest = static_cast<std::uint64_t>(fixed);
    constexpr std::uint64_t half = 1ULL << 63;
    // Rounding up flips the sign of f; either way is as likely, so the
    // choice is made without a branch.
    const bool up = roundsUp((whole & 1) != 0, rest, half);
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(up);
    whole += up ? 1 : 0;
    rest = (rest ^ mask) - mask;
    const bool fNegative = t.negative() != up;
    const auto i = static_cast<std::int32_t>(whole);
    if (rest == 0) return {t.negative() ? -i : i, false, Extended{}};
    const int zeros = std::countl_zero(rest);
    return {t.negative() ? -i : i, fNegative, makeExtended(false, extendedBias - 1 - zeros, rest << zeros)};
}

// 1 + u rounded to nearest-even, for 0 <= u < 1/2.
Extended onePlus(Extended u) {
    const int below = extendedBias - u.exponentField();        // u in [2^-below, 2^(1-below))
    if (u.significand == 0 || below > 64) return extendedOne;  // u < 2^-64: below half a unit
    // (1 + u) * 2^127, always normal
    return *roundedNormalised(false, (uint128{1ULL << 63} << 64) + (uint128{u.significand} << (64 - below)), 0);
}

}  // namespace

Extended powerSquare(Extended y) {
    if (!isNormal(y)) return power(y, extendedTwo);
    const std::optional<Extended> t = fastMulLog2(extendedTwo, absolute(y));
    if (!t || t->exponentField() - extendedBias >= 14) return power(y, extendedTwo);
    const Split s = split(*t);
    const std::optional<Extended> fast = fastExp2Minus1(s.fMagnitude);
    Extended v = onePlus(fast ? *fast : exp2Minus1Reference(s.fMagnitude));
    if (s.fNegative && v != extendedOne) v = *easy::quotient(extendedOne, v);  // v in (1, 2): normal
    const int field = v.exponentField() + s.i;
    if (field < 1 || field >= extendedMaxExponentField) return power(y, extendedTwo);
    return makeExtended(false, field, v.significand);
}

}  // namespace prismola
