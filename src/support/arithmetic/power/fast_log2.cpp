// x * log2 y in 128-bit integer arithmetic.
//
// y = 2^e * m with m in [0.75, 1.5), so log2 y = e + log2 m and e = 0 for
// every y near 1. Two table steps take m to 1 + t:
//   r1 ~ 1/m (2^-16 grid), t1 = m r1 - 1,             |t1| < 2^-7.58
//   r2 ~ 1/(1 + t1) (2^-32 grid), t = (1 + t1) r2 - 1, |t|  < 2^-14.99
// The products are exact (65 x 17 and 81 x 33 bits), so t is exact and
//   log2 m = -log2 r1 - log2 r2 + t Q(t),  Q(t) = log2(1 + t) / t,
// Q by its series to t^5 in fixed point.
//
// Error bound, in units u = 2^-127 unless said otherwise:
//  - Q: the series kept to c6 t^5 leaves a tail below
//    |t|^6 / (7 ln 2) / (1 - |t|) < 2^-92.22. Q = c1 + c2 t + t^2 R with
//    R = c3 + t (c4 + t (c5 + t c6)) in 64-bit fixed point (2^-62 units):
//    each coefficient is within 0.51 units, each product floors by less
//    than one unit, t there is t floored to 2^-77, so each Horner step adds
//    at most 1.52 units and R is within 2^-61.39. t^2 is floored to 2^-92
//    and |R| < 0.4811: t^2 R is within 2^-61.39 * 2^-29.98 + 2^-92 * 0.4811
//    < 2^-90.98; c1 and c2 t add less than 2^-123.
//    |Q - log2(1 + t)/t| < 2^-90.98 + 2^-92.22 + 2^-123 < 2^-90.47, which
//    is below 2^-91.0 of Q (Q > 1.4426).
//  - F = -log2 r1 - log2 r2 + t Q: both table entries within u/2, the
//    product t Q truncated by less than u, and |t| times Q's error 2^-105.46;
//    |F - log2 m| < 2^-105.45.
//  - e = 0 and (r1, r2) != (1, 1): then |m - 1| >= 2^-8 or |t1| = |m - 1| >= 2^-15,
//    so |log2 m| >= 2^-14.47 and the relative error is below 2^-90.98.
//  - e = 0 and r1 = r2 = 1 (y closest to 1): log2 y = t Q with t = m - 1
//    exact, multiplied in floating form: relative error below 2^-91.0 plus
//    2^-126.5 for the product, so below 2^-90.9, and no cancellation however
//    close y is to 1.
//  - e != 0: |log2 y| >= 1 - log2 1.5 > 0.415, and e + F is formed with
//    s = bits(|e|) + 1 fewer fraction bits: relative error below
//    2^-105.45 / 0.415 + 2^-(127-s) / (0.415 * 2^(s-2)) < 2^-104.
//  - the product with x truncates by less than one unit of a 128-bit
//    significand at least 2^126: relative 2^-126. For x a power of two
//    (x = 2 in every square) the product is a change of exponent, exact.
// In all, the relative error is below 2^-90.9. The rounding test uses a
// window of 2^-87 of the value (2^40 units of its 128-bit significand), and
// a result within it of a rounding midpoint goes to MPFR: about one call in
// 2^23.
#include "support/arithmetic/power/fast_power.hpp"

#include <bit>
#include <cstdint>

#include "support/arithmetic/extended_rounding.hpp"
#include "support/arithmetic/power/fast_power_tables.hpp"
#include "support/arithmetic/power/wide_fixed.hpp"

namespace prismola {
namespace {

using namespace wide;
namespace tables = power_tables;

// log2 y = k is an integer: x * k is one rounding of an exact product.
std::optional<Extended> multipleOf(Extended x, int k) {
    if (k == 0) return signedZero(x.negative());
    const auto magnitude = static_cast<std::uint64_t>(k < 0 ? -k : k);
    return roundedNormal(x.negative() != (k < 0), uint128{x.significand} * magnitude,
                         x.exponentField() - extendedBias - 63 + 127);
}

// log2(1 + t) / t * 2^125 for t * 2^112 (exact), |t| < 2^-14.99:
// c1 + c2 t in 128 bits, the rest of the series to t^5 in 64 bits, which is
// all that t^2 < 2^-29.98 leaves of their weight.
int128 seriesQuotient(int128 t112) {
    static_assert(tables::logShortTerms == 4);
    const auto c = [](int n) { return signedFromParts(tables::logSeries[n - 1]); };
    const auto cShort = [](int n) { return tables::logSeriesShort[n - 3]; };  // * 2^62
    const int128 t130 = t112 << 18;
    // c2 < 0: c2 t has the opposite sign of t, and t^2 is a square.
    const bool tNegative = t130 < 0;
    const uint128 tMagnitude = magnitudeOf(t130);
    const uint128 c2tMagnitude = mulHigh(magnitudeOf(c(2)), tMagnitude);
    const auto c2t = static_cast<int128>(negatedIf(!tNegative, c2tMagnitude)) >> 2;    // c2 t * 2^125
    const auto t2 = static_cast<std::int64_t>(mulHigh(tMagnitude, tMagnitude) >> 40);  // t^2 * 2^92
    const auto t77 = static_cast<std::int64_t>(t112 >> 35);                            // t * 2^77
    std::int64_t r = cShort(6);
    for (int n = 5; n >= 3; --n) r = cShort(n) + static_cast<std::int64_t>(int128{t77} * r >> 77);
    return c(1) + c2t + (int128{t2} * r >> 29);
}

}  // namespace

std::optional<Extended> fastMulLog2(Extended x, Extended y) {
    if (!isNormal(x) || y.negative() || !isNormal(y)) return std::nullopt;
    if (y.significand == leadingBit) return multipleOf(x, y.exponentField() - extendedBias);
    const Approximation a = approximateLog2Product(x, y);
    return roundWithin(a.negative, a.value, roundingWindow);
}

Approximation approximateLog2Product(Extended x, Extended y) {
    int e = y.exponentField() - extendedBias;
    // m * 2^64, m in [0.75, 1.5)
    uint128 m = uint128{y.significand} << 1;
    if (y.significand >= 0xC000000000000000ULL) {
        m = y.significand;
        ++e;
    }
    const int i = static_cast<int>((m + (uint128{1} << 56)) >> 57);
    const tables::LogFirst& first = tables::logFirst[i - tables::logFirstLow];
    const int128 t1 = static_cast<int128>(m * first.r1) - (int128{1} << 80);  // t1 * 2^80
    const int j = static_cast<int>((t1 + (int128{1} << 65)) >> 66);
    const tables::LogSecond& second = tables::logSecond[j + tables::logSecondReach];
    const int128 t = static_cast<int128>(static_cast<uint128>((int128{1} << 80) + t1) * second.r2) -
                     (int128{1} << 112);  // t * 2^112, exact

    const uint128 q = static_cast<uint128>(seriesQuotient(t)) << 2;  // Q * 2^127
    const bool tNegative = t < 0;
    const uint128 tMagnitude = magnitudeOf(t);

    bool negative;
    Wide log2y;
    if (e == 0 && first.r1 == (1u << 16) && second.r2 == (1ULL << 32)) {
        const Wide tw = normalised(tMagnitude, -112);
        log2y = normalised(mulHigh(tw.significand, q), tw.exponent - 126);
        negative = tNegative;
    } else {
        const auto tq = static_cast<int128>(mulHigh(tMagnitude << 16, q));  // |t Q| * 2^127
        const int128 f = signedFromParts(first.minusLog2) + signedFromParts(second.minusLog2) +
                         static_cast<int128>(negatedIf(tNegative, static_cast<uint128>(tq)));
        // e + f with |e| < 2^(s-1), scaled by 2^(127 - s) so that it fits.
        int s = 0;
        int128 sum = f;
        if (e != 0) {
            s = static_cast<int>(std::bit_width(static_cast<unsigned>(e < 0 ? -e : e))) + 1;
            sum = int128{e} * (int128{1} << (127 - s)) + (f >> s);
        }
        negative = sum < 0;
        log2y = normalised(magnitudeOf(sum), s - 127);
    }

    const int xExponent = x.exponentField() - extendedBias;
    if (x.significand == leadingBit)  // x = 2^k: x log2 y is log2 y scaled, exactly
        return {negative != x.negative(), {log2y.significand, log2y.exponent + xExponent}};
    const Wide product = normalised(mulTop(x.significand, log2y.significand), xExponent + log2y.exponent - 126);
    return {negative != x.negative(), product};
}

}  // namespace prismola
