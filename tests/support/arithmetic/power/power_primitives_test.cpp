// The power primitives against MPFR at 320 bits, rounded once to the extended
// format, on random arguments of the kinds the program meets. The fast step
// is checked directly, its fallbacks are counted, and every fallback result
// is checked too. PRISMOLA_LONG_TESTS=1 multiplies the argument counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/cosine_table.hpp"
#include "support/arithmetic/power/fast_power.hpp"
#include "support/arithmetic/power/fast_power_tables.hpp"
#include "support/arithmetic/power/mpfr_bridge.hpp"
#include "support/arithmetic/power/power_primitives.hpp"
#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

// Far more than the 64 bits of an extended significand, so that rounding the reference value does
// not disturb the one rounding to the extended format.
constexpr mpfr_prec_t oraclePrecision = 320;

// Owns one MPFR number and frees it at the end of the scope. Copying is deleted because two owners
// would clear the same storage.
class Number {
public:
    // The 64 bits on top of the oracle's precision make room for multiplying a 320-bit logarithm
    // by a 64-bit significand without rounding.
    Number() { mpfr_init2(value, oraclePrecision + 64); }
    ~Number() { mpfr_clear(value); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_t value;
};

// x * log2 y to 320 bits (exactly, for y a power of two).
void exactMulLog2(mpfr_t product, Extended x, Extended y) {
    // The caller's product must have the 384 bits of a Number, or the multiplication below would
    // round.
    Number xv, yv, log2y;
    mpfrFromExtended(xv.value, x);
    mpfrFromExtended(yv.value, y);
    // Lowers this one number to 320 bits before the logarithm is taken. At its initial 384 bits
    // the product with x could need 448 and would be rounded a second time.
    mpfr_set_prec(log2y.value, oraclePrecision);
    mpfr_log2(log2y.value, yv.value, MPFR_RNDN);
    mpfr_mul(product, log2y.value, xv.value, MPFR_RNDN);  // exact at 384 bits
}

// The result is rounded to the precision of r. The combined MPFR function is needed because
// computing 2^f first and then taking away 1 would lose the leading digits of a tiny f.
void exactExp2Minus1(mpfr_t r, Extended f) {
    Number fv;
    mpfrFromExtended(fv.value, f);
    mpfr_exp2m1(r, fv.value, MPFR_RNDN);
}

// The expected value in the extended format, for comparison with cases whose results are written
// out by hand.
Extended oracleMulLog2(Extended x, Extended y) {
    Number product;
    exactMulLog2(product.value, x, y);
    return mpfrToExtended(product.value);
}

// log2 of |approximation / exact - 1|
double errorExponent(const Approximation& a, const mpfr_t exact) {
    // The 128-bit significand is put together from two 64-bit halves, since mpfr_set_uj takes no
    // more at once. The exact value must not be zero, as it is the divisor.
    Number v, low;
    mpfr_set_uj(v.value, static_cast<std::uint64_t>(a.value.significand >> 64), MPFR_RNDN);
    mpfr_mul_2ui(v.value, v.value, 64, MPFR_RNDN);
    mpfr_set_uj(low.value, static_cast<std::uint64_t>(a.value.significand), MPFR_RNDN);
    mpfr_add(v.value, v.value, low.value, MPFR_RNDN);
    // A significand of 2^127 with exponent 0 stands for 1, hence the 127.
    mpfr_mul_2si(v.value, v.value, a.value.exponent - 127, MPFR_RNDN);
    if (a.negative) mpfr_neg(v.value, v.value, MPFR_RNDN);
    mpfr_div(v.value, v.value, exact, MPFR_RNDN);
    mpfr_sub_ui(v.value, v.value, 1, MPFR_RNDN);
    // An approximation without error has no logarithm to give. The -1000 lies far below a real
    // error and equals the start value of Tally::worstError, so it never raises the maximum.
    if (mpfr_zero_p(v.value)) return -1000;
    mpfr_abs(v.value, v.value, MPFR_RNDN);
    mpfr_log2(v.value, v.value, MPFR_RNDN);
    return mpfr_get_d(v.value, MPFR_RNDN);
}

// Gives 250 for the exact text "1" and 1 otherwise, so a kind gets 1,000,000 arguments in place of
// 4000.
long argumentScale() {
    const char* v = std::getenv("PRISMOLA_LONG_TESTS");
    return v != nullptr && std::string(v) == "1" ? 250 : 1;
}

// Sign and exponent field come first, then the significand, so 1 reads 3FFF:8000000000000000.
// Unlike a decimal number this shows a difference in the last bit.
std::string hex(Extended v) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(v.signExponent),
                  static_cast<unsigned long long>(v.significand));
    return text;
}

// Draws of the argument generators below.
struct Random {
    // The seed is fixed and each test makes its own Random, so the arguments of one test do not
    // depend on which others ran.
    std::mt19937_64 engine{20261222};
    std::uint64_t bits() { return engine(); }
    // The leading bit is forced on, as a normal extended value stores it explicitly.
    std::uint64_t significand() { return bits() | leadingBit; }
    // Both ends are included.
    long uniform(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(engine); }
    // A value of [2^(top-1), 2^top) scaled so that it is uniform on (0, 2^top).
    Extended uniformBelow(int top) {
        // Starts in the top binade and goes one down for each 1 bit drawn, so a binade is chosen
        // in proportion to its width. For top = 0, half the values lie in [0.5, 1), a quarter in
        // [0.25, 0.5) and so on. The descent ends at exponent top - 60.
        int e = top - 1;
        while ((bits() & 1) != 0 && e > top - 60) --e;
        return makeExtended(false, e + extendedBias, significand());
    }
};

Extended withField(long field, std::uint64_t significand) {
    return makeExtended(false, static_cast<int>(field), significand);
}

// The counts of one kind of argument, or of a whole test once the kinds are added up.
struct Tally {
    long tried = 0, fallbacks = 0, mismatches = 0;
    long nearMidpoint = 0;      // fallbacks with a normal result: the rounding test could not decide
    double worstError = -1000;  // log2 of the largest relative error of an approximation
    void add(const Tally& t) {
        tried += t.tried;
        fallbacks += t.fallbacks;
        nearMidpoint += t.nearMidpoint;
        mismatches += t.mismatches;
        // The worst error is a maximum, not a sum, and is kept as a logarithm, so the larger
        // number is the larger error.
        worstError = std::max(worstError, t.worstError);
    }
};

void report(const char* name, const Tally& t) {
    char worst[32] = "exact";
    // A worst error still at -1000 means that no approximation was off or none was measured.
    if (t.worstError > -1000) std::snprintf(worst, sizeof worst, "2^%.2f", t.worstError);
    std::printf(
        "[ %s ] %ld arguments, %ld fast-step fallbacks (%.4f %%; %ld near a midpoint), %ld mismatches, "
        "worst error %s\n",
        name, t.tried, t.fallbacks,
        t.tried ? 100.0 * static_cast<double>(t.fallbacks) / static_cast<double>(t.tried) : 0.0, t.nearMidpoint,
        t.mismatches, worst);
}

// Takes the expected value from the 384-bit product, measures the raw approximation against that
// same product, and then checks the result the program would use. Everything is counted in t.
void checkMulLog2(Extended x, Extended y, Tally& t) {
    ++t.tried;
    Number exact;
    exactMulLog2(exact.value, x, y);
    const Extended expected = mpfrToExtended(exact.value);
    // A power of two as y is left out: its logarithm is an integer, and for y = 1 it is zero,
    // against which no relative error can be formed.
    if (isNormal(x) && isNormal(y) && !y.negative() && y.significand != leadingBit)
        t.worstError = std::max(t.worstError, errorExponent(approximateLog2Product(x, y), exact.value));
    const auto fast = fastMulLog2(x, y);
    if (!fast) {
        ++t.fallbacks;
        // A fallback whose result is not normal has to do with the ends of the range and is kept
        // apart from those near a midpoint.
        if (isNormal(expected)) ++t.nearMidpoint;
    }
    // The full operation runs just where the fast step declined. A wrong fast result is therefore
    // reported as such and not hidden by the fallback.
    const Extended got = fast ? *fast : mulLog2(x, y);
    // The count goes up for each mismatch, but a tally prints no more than its first ten, so a
    // broken table does not flood the log.
    if (got != expected && ++t.mismatches <= 10)
        ADD_FAILURE() << "mulLog2(" << hex(x) << ", " << hex(y) << ") = " << hex(got) << ", expected " << hex(expected)
                      << (fast ? " (fast step)" : " (fallback)");
}

// Works as checkMulLog2 does, with one argument. The approximation is measured for normal f alone,
// which leaves out zero and the subnormals.
void checkExp2Minus1(Extended f, Tally& t) {
    ++t.tried;
    Number exact;
    exactExp2Minus1(exact.value, f);
    const Extended expected = mpfrToExtended(exact.value);
    if (isNormal(f)) t.worstError = std::max(t.worstError, errorExponent(approximateExp2Minus1(f), exact.value));
    const auto fast = fastExp2Minus1(f);
    if (!fast) {
        ++t.fallbacks;
        if (isNormal(f) && isNormal(expected)) ++t.nearMidpoint;
    }
    const Extended got = fast ? *fast : exp2Minus1(f);
    if (got != expected && ++t.mismatches <= 10)
        ADD_FAILURE() << "exp2Minus1(" << hex(f) << ") = " << hex(got) << ", expected " << hex(expected)
                      << (fast ? " (fast step)" : " (fallback)");
}

// A named way of drawing argument pairs. The generator is passed in, so the kinds of a test
// continue one sequence and reordering them changes what each draws.
struct MulLog2Kind {
    const char* name;
    std::function<std::pair<Extended, Extended>(Random&)> draw;  // (x, y)
};

const std::vector<MulLog2Kind> mulLog2Kinds = {
    {"square, y in (0, 1]",
     [](Random& r) {
         // With x = 2 the result is the logarithm of y squared.
         return std::pair{extendedTwo, r.uniformBelow(0)};
     }},
    {"square, y a double in (0.5, 1)",
     [](Random& r) {
         // Clearing the low 11 of 64 bits leaves the 53 bits of a double's significand.
         return std::pair{extendedTwo, withField(extendedBias - 1, r.significand() & ~0x7FFULL)};
     }},
    {"y near 1 from below",
     [](Random& r) {
         // The random shift gives d from one bit to 63 bits in length, so y = 1 - (d + 1) * 2^-64
         // comes close to 1 at many scales. There the logarithm is near zero and its relative
         // error is hardest to keep small.
         const std::uint64_t d = r.bits() >> r.uniform(1, 63);
         return std::pair{extendedTwo, withField(extendedBias - 1, ~0ULL - d)};
     }},
    {"y near 1 from above",
     [](Random& r) {
         // The lowest bit is set so that y is never exactly 1. As d stays below 2^63, adding it to
         // the leading bit cannot wrap.
         const std::uint64_t d = (r.bits() >> r.uniform(1, 63)) | 1;
         return std::pair{
             makeExtended(r.bits() & 1, extendedBias + static_cast<int>(r.uniform(-3, 3)), r.significand()),
             withField(extendedBias, leadingBit + d)};
     }},
    {"y just above and below powers of two",
     [](Random& r) {
         const long field = r.uniform(1, extendedMaxExponentField - 1);
         const std::uint64_t d = (r.bits() >> r.uniform(1, 63)) | 1;
         // All ones less d lies just below the next power of two, so the field goes down by one to
         // stay near the same power. At field 1 it stays, since field 0 would not be normal.
         const Extended y =
             (r.bits() & 1) ? withField(field, leadingBit + d) : withField(field - (field > 1), ~0ULL - d);
         return std::pair{makeExtended(false, extendedBias + static_cast<int>(r.uniform(-2, 4)), r.significand()), y};
     }},
    {"powers of two, integral x",
     [](Random& r) {
         const long k = r.uniform(0, 40);
         // The mask clears the low 63 - k bits and leaves k + 1, so x is an integer from 2^k to
         // below 2^(k+1). For k = 2 that is 4 to 7.
         const Extended x =
             makeExtended(r.bits() & 1, extendedBias + static_cast<int>(k), r.significand() & ~(~0ULL >> (k + 1)));
         // Here log2 y is an integer as well, so the product is one too and rounding must not
         // change it.
         return std::pair{x, withField(r.uniform(1, extendedMaxExponentField - 1), leadingBit)};
     }},
    {"integral x, general y",
     [](Random& r) {
         const long k = r.uniform(0, 20);
         const Extended x =
             makeExtended(r.bits() & 1, extendedBias + static_cast<int>(k), r.significand() & ~(~0ULL >> (k + 1)));
         return std::pair{x, withField(extendedBias + r.uniform(-70, 70), r.significand())};
     }},
    {"reduction step edges",
     [](Random& r) {
         // m at a bucket edge of either reduction step, nudged a little either way
         std::uint64_t edge = 0xC000000000000000ULL;  // where m is halved
         long field = extendedBias;
         switch (r.uniform(0, 4)) {
             // Odd multiples of 2^55 are the midpoints between values of the top byte, here from
             // 0x80 up to the halving point at 0xC0.
             case 0: edge = static_cast<std::uint64_t>(2 * r.uniform(128, 191) + 1) << 55; break;
             // From 0xC0 up the midpoints are twice as far apart, at odd multiples of 2^56.
             case 1: edge = static_cast<std::uint64_t>(2 * r.uniform(96, 127) + 1) << 56; break;
             // Edges just above 1, in the finer steps of the second reduction.
             case 2: edge = leadingBit + (static_cast<std::uint64_t>(2 * r.uniform(0, 63) + 1) << 48); break;
             case 3:
                 // Subtracting from 0 wraps to 2^64 less the offset, a significand near all ones.
                 // With the field one lower this is an edge just below 1.
                 edge = 0 - (static_cast<std::uint64_t>(2 * r.uniform(0, 63) + 1) << 49);
                 field = extendedBias - 1;
                 break;
             default: break;
         }
         // A negative nudge wraps when cast, and the unsigned addition below then subtracts it.
         const auto nudge = static_cast<std::uint64_t>(r.uniform(-1000, 1000));
         return std::pair{extendedTwo, withField(field + r.uniform(-1, 1), edge + nudge)};
     }},
    {"general x and y, wide exponents",
     [](Random& r) {
         const Extended x =
             makeExtended(r.bits() & 1, static_cast<int>(r.uniform(1, extendedMaxExponentField - 1)), r.significand());
         return std::pair{x, withField(r.uniform(1, extendedMaxExponentField - 1), r.significand())};
     }},
    {"results near overflow and underflow",
     [](Random& r) {
         // Takes x from the lowest 80 normal fields or the highest 20. The logarithm of y is at
         // most about 20 in size, so the products fall on both sides of the range's ends.
         const long field =
             (r.bits() & 1) ? r.uniform(1, 80) : r.uniform(extendedMaxExponentField - 20, extendedMaxExponentField - 1);
         return std::pair{makeExtended(r.bits() & 1, static_cast<int>(field), r.significand()),
                          withField(extendedBias + r.uniform(-20, 20), r.significand())};
     }},
    {"general x and y, moderate exponents",
     [](Random& r) {
         const Extended x =
             makeExtended(r.bits() & 1, extendedBias + static_cast<int>(r.uniform(-300, 300)), r.significand());
         return std::pair{x, withField(extendedBias + r.uniform(-300, 300), r.significand())};
     }},
};

TEST(PowerPrimitives, MulLog2IsCorrectlyRounded) {
    Random random;
    Tally total;
    for (const MulLog2Kind& kind : mulLog2Kinds) {
        // A fresh tally for each kind also gives each kind its own ten failure messages.
        Tally t;
        for (long n = 0; n < 4000 * argumentScale(); ++n) {
            const auto [x, y] = kind.draw(random);
            checkMulLog2(x, y, t);
        }
        report(kind.name, t);
        total.add(t);
    }
    report("mulLog2 in all", total);
    RecordProperty("arguments", static_cast<int>(total.tried));
    RecordProperty("fallbacks", static_cast<int>(total.fallbacks));
    // Fallbacks may happen and are merely reported; a wrong result or an error above the bound is
    // what fails.
    EXPECT_EQ(total.mismatches, 0);
    // The worst error is held as an exponent of 2, so the bound is brought to the same form.
    EXPECT_LT(total.worstError, std::log2(log2ProductErrorBound));
}

// The squares of the table's step cosines: the values its digits depend on most.
TEST(PowerPrimitives, SquaresOfStepCosines) {
    Tally steps;
    for (std::int16_t n = 1; n <= 14; ++n) checkMulLog2(extendedTwo, fromDouble(stepCosine(n)), steps);
    report("step cosines", steps);
    EXPECT_EQ(steps.mismatches, 0);
}

TEST(PowerPrimitives, MulLog2ExactCases) {
    // 1.5 * 2. With y = 2^-2 it gives 3 * -2 = -6, and with y = 2^3 as the exact logarithm 3 it
    // serves as no factor, since there x varies instead.
    const Extended three = makeExtended(false, extendedBias + 1, 0xC000000000000000ULL);
    const struct {
        Extended x, y, expected;
    } cases[] = {
        {extendedTwo, extendedOne, makeExtended(false, 0, 0)},          // log2 1 = 0
        {negated(extendedTwo), extendedOne, makeExtended(true, 0, 0)},  // with the sign of x
        {three, makeExtended(false, extendedBias - 2, leadingBit),
         makeExtended(true, extendedBias + 2, 0xC000000000000000ULL)},
        // x * 3 for x = 1 + 2^-63, 1 + 3 * 2^-63, 2 - 2^-63: the dropped bits are a tie
        // rounded up to even, a tie kept even, and less than a half
        {makeExtended(false, extendedBias, 0x8000000000000001ULL), makeExtended(false, extendedBias + 3, leadingBit),
         makeExtended(false, extendedBias + 1, 0xC000000000000002ULL)},
        {makeExtended(false, extendedBias, 0x8000000000000003ULL), makeExtended(false, extendedBias + 3, leadingBit),
         makeExtended(false, extendedBias + 1, 0xC000000000000004ULL)},
        {makeExtended(false, extendedBias, ~0ULL), makeExtended(false, extendedBias + 3, leadingBit),
         makeExtended(false, extendedBias + 2, 0xBFFFFFFFFFFFFFFFULL)},
    };
    // In the first tie, 3 * (2^63 + 1) halved ends in 1.5 units and goes up to 2; in the second, 3
    // * (2^63 + 3) halved ends in 4.5 and stays at 4. In the last, 3 * (2^64 - 1) over 4 leaves a
    // quarter, which is dropped.
    for (const auto& c : cases) {
        // Comparing the hex texts tells -0 from +0, which an equality of values might not.
        EXPECT_EQ(hex(mulLog2(c.x, c.y)), hex(c.expected)) << hex(c.x) << " " << hex(c.y);
        EXPECT_EQ(hex(mulLog2(c.x, c.y)), hex(oracleMulLog2(c.x, c.y)));
    }
}

struct Exp2Kind {
    const char* name;
    std::function<Extended(Random&)> draw;
};

const std::vector<Exp2Kind> exp2Kinds = {
    {"f in (0, 0.5)", [](Random& r) { return r.uniformBelow(-1); }},
    {"f a double in (0, 0.5)",
     [](Random& r) {
         Extended f = r.uniformBelow(-1);
         f.significand &= ~0x7FFULL;
         return f;
     }},
    {"tiny f, down to subnormal results",
     [](Random& r) { return withField(r.uniform(1, (r.bits() & 1) ? 3 : extendedBias - 13), r.significand()); }},
    {"subnormal f", [](Random& r) { return withField(0, r.bits() >> r.uniform(1, 63)); }},
    {"f near 0.5 and near 2^-12",
     [](Random& r) {
         const std::uint64_t d = r.bits() >> r.uniform(1, 63);
         switch (r.uniform(0, 2)) {
             // f = 0.5 - (d + 1) * 2^-65, with d of varying length as in the kinds near 1.
             case 0: return withField(extendedBias - 2, ~0ULL - d);
             case 1: return withField(extendedBias - 13, ~0ULL - d);
             default: return withField(extendedBias - 12, leadingBit + d);
         }
     }},
    {"f near table steps j / 4096",
     [](Random& r) {
         const auto j = static_cast<std::uint64_t>(r.uniform(64, 2047));  // f = j / 4096 in [2^-6, 0.5)
         // The position of the highest set bit of j; j is at least 64, so the count of leading
         // zeros is defined.
         const int e = 63 - __builtin_clzll(j);                           // j in [2^e, 2^(e+1))
         // Moves that bit to the top. For j = 96, e is 6, base is 0xC000000000000000 and the field
         // is extendedBias - 6, which is 1.5 * 2^-6 = 96 / 4096.
         const std::uint64_t base = j << (63 - e);
         // If j is a power of two, base is the bare leading bit, and a negative nudge would clear
         // it and leave no normal value.
         const auto nudge = static_cast<std::uint64_t>(r.uniform(base == leadingBit ? 0 : -1000, 1000));
         return withField(extendedBias - 12 + e, base + nudge);
     }},
};

TEST(PowerPrimitives, Exp2Minus1IsCorrectlyRounded) {
    Random random;
    Tally total;
    for (const Exp2Kind& kind : exp2Kinds) {
        Tally t;
        for (long n = 0; n < 4000 * argumentScale(); ++n) checkExp2Minus1(kind.draw(random), t);
        report(kind.name, t);
        total.add(t);
    }
    const Extended edges[] = {
        makeExtended(false, 0, 0), makeExtended(false, 0, 1), makeExtended(false, 1, leadingBit),
        makeExtended(false, extendedBias - 1, leadingBit)};  // 0, least subnormal, least normal, 0.5
    // The edges go into the total alone, so the check on its mismatches covers them too.
    for (const Extended f : edges) checkExp2Minus1(f, total);
    report("exp2Minus1 in all", total);
    RecordProperty("arguments", static_cast<int>(total.tried));
    RecordProperty("fallbacks", static_cast<int>(total.fallbacks));
    EXPECT_EQ(total.mismatches, 0);
    EXPECT_LT(total.worstError, std::log2(exp2Minus1ErrorBound));
}

// The constants carry the error bound: each within half a unit of its value.
double tableError(const power_tables::Parts128& entry, const std::function<void(mpfr_t)>& exact, bool isSigned) {
    // Gives the distance between an entry and its exact value in units of the entry's last bit.
    // The callback must write the value already scaled to the entry's 128-bit integer form.
    Number value, low;
    mpfr_set_ui(value.value, 0, MPFR_RNDN);
    exact(value.value);
    // The sign sits in the high half alone and the low half is added as unsigned, as in two's
    // complement: hi = -1 with lo = 2^64 - 1 is -1.
    if (isSigned)
        mpfr_set_sj(low.value, static_cast<std::int64_t>(entry.hi), MPFR_RNDN);
    else
        mpfr_set_uj(low.value, entry.hi, MPFR_RNDN);
    mpfr_mul_2ui(low.value, low.value, 64, MPFR_RNDN);
    Number lo;
    mpfr_set_uj(lo.value, entry.lo, MPFR_RNDN);
    mpfr_add(low.value, low.value, lo.value, MPFR_RNDN);
    mpfr_sub(value.value, value.value, low.value, MPFR_RNDN);
    return std::fabs(mpfr_get_d(value.value, MPFR_RNDN));
}

TEST(PowerPrimitives, TablesAreRoundedToNearest) {
    namespace t = power_tables;
    double worst = 0;
    // Builds the exact value of -log2(r / 2^bits) * 2^scale. An r of 0xC000 with 16 bits means
    // 0.75 and gives about 0.415 * 2^scale. The inner lambda copies its numbers, as it outlives
    // this call.
    const auto log2Ratio = [](std::uint64_t r, int bits, int scale) {
        return [=](mpfr_t v) {
            mpfr_set_uj_2exp(v, r, -bits, MPFR_RNDN);
            mpfr_log2(v, v, MPFR_RNDN);
            mpfr_mul_2si(v, v, scale, MPFR_RNDN);
            mpfr_neg(v, v, MPFR_RNDN);
        };
    };
    for (const auto& e : t::logFirst) worst = std::max(worst, tableError(e.minusLog2, log2Ratio(e.r1, 16, 127), true));
    for (const auto& e : t::logSecond) worst = std::max(worst, tableError(e.minusLog2, log2Ratio(e.r2, 32, 127), true));
    for (int n = 1; n <= t::logTerms; ++n)
        worst = std::max(worst, tableError(
                                    t::logSeries[n - 1],
                                    [n](mpfr_t v) {
                                        // Despite its name this MPFR constant is the natural
                                        // logarithm of 2. The term is 1 / (n ln 2), positive for
                                        // odd n and negative for even n, as in the series of
                                        // log2(1 + x).
                                        mpfr_const_log2(v, MPFR_RNDN);
                                        mpfr_mul_si(v, v, n % 2 ? n : -n, MPFR_RNDN);
                                        mpfr_ui_div(v, 1, v, MPFR_RNDN);
                                        mpfr_mul_2ui(v, v, 125, MPFR_RNDN);
                                    },
                                    true));
    // The exact value of 2^(j / 2^bits) - 1 in units of 2^-128. It stays below 1 for j < 2^bits,
    // so these entries are read as unsigned.
    const auto exp2Step = [](int j, int bits) {
        return [=](mpfr_t v) {
            mpfr_set_si_2exp(v, j, -bits, MPFR_RNDN);
            mpfr_exp2m1(v, v, MPFR_RNDN);
            mpfr_mul_2ui(v, v, 128, MPFR_RNDN);
        };
    };
    for (int j = 0; j < t::expFirstCount; ++j)
        worst = std::max(worst, tableError(t::expFirst[j], exp2Step(j, 6), false));
    for (int j = 0; j < t::expSecondCount; ++j)
        worst = std::max(worst, tableError(t::expSecond[j], exp2Step(j, 12), false));
    for (int n = 1; n <= t::expTerms; ++n)
        worst = std::max(worst, tableError(
                                    t::expSeries[n - 1],
                                    [n](mpfr_t v) {
                                        // Builds (ln 2)^n / n!, the factor of f^n in the series of
                                        // 2^f - 1; for n = 2 that is about 0.2402. The division by
                                        // the factorial goes one factor at a time.
                                        mpfr_const_log2(v, MPFR_RNDN);
                                        mpfr_pow_ui(v, v, static_cast<unsigned long>(n), MPFR_RNDN);
                                        for (int k = 2; k <= n; ++k)
                                            mpfr_div_ui(v, v, static_cast<unsigned long>(k), MPFR_RNDN);
                                        mpfr_mul_2ui(v, v, 128, MPFR_RNDN);
                                    },
                                    false));
    EXPECT_LE(worst, 0.5);
    // Logarithms such as these cannot all fall on whole units, so a worst error of zero would mean
    // that nothing had been compared.
    EXPECT_GT(worst, 0.0);
}

}  // namespace
}  // namespace prismola
