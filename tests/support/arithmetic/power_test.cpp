#include "support/arithmetic/power.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "app/cosine_table.hpp"
#include "error_capture.hpp"
#include "extended_values.hpp"
#include "support/arithmetic/power/mpfr_bridge.hpp"
#include "support/arithmetic/power/power_primitives.hpp"
#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

using testing::raisedError;

using testing::x;
using testing::x2;

TEST(Power, ExactAndSpecialCases) {
    const struct {
        Extended y, exponent, expected;
    } cases[] = {
        {x(2), x(0), x(1)},
        {x(2), x(16383), x2(1, 16383)},
        {x(2), x(16384), x(std::numeric_limits<double>::infinity())},
        {x(2), x(-16445), x2(1, -16445)},
        {x(2), x(-16446), x(0)},
        {x(2), x(-32768), x(0)},
        {x(0.5), x(2), x(0.25)},
        {x(1), x(2), x(1)},
        {x(4), x(0.5), x(2)},
        {x(-2), x(3), x(-8)},
        {x(-2), x(2), x(4)},
        {x(0), x(2), x(0)},
        {x(0), x(0), x(1)},
        // Not a multiplication: with correctly rounded primitives 10^2 is 100 - 2^-57.
        {x(10), x(2), x(100) - x2(1, -57)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(power(c.y, c.exponent), c.expected) << toDouble(c.y) << " ^ " << toDouble(c.exponent);
        EXPECT_EQ(controlWord(), runControlWord);
    }
}

TEST(Power, DomainErrorAndSingularityRaise) {
    EXPECT_EQ(raisedError([] { power(x(-2), x(0.5)); }), ErrorNumber{5});
    EXPECT_EQ(raisedError([] { power(x(0), x(-1)); }), ErrorNumber{5});
    EXPECT_EQ(controlWord(), runControlWord);
}

// The algorithm step by step in MPFR: t = RN(x log2 y), i = round(t),
// f = t - i, u = RN(2^|f| - 1), v = RN(u + 1), 1/v when f < 0, v * 2^i.
Extended powerByMpfr(Extended y, Extended exponent) {
    mpfr_t yv, ev, t, i, f, u, v, wide;
    mpfr_inits2(64, yv, ev, t, i, f, u, v, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(wide, 1024);
    mpfrFromExtended(yv, y);
    mpfrFromExtended(ev, exponent);
    mpfr_log2(wide, yv, MPFR_RNDN);
    mpfr_mul(wide, wide, ev, MPFR_RNDN);
    mpfr_set(t, wide, MPFR_RNDN);
    mpfr_rint(i, t, MPFR_RNDN);
    mpfr_sub(f, t, i, MPFR_RNDN);
    mpfr_abs(wide, f, MPFR_RNDN);
    mpfr_exp2m1(u, wide, MPFR_RNDN);
    mpfr_add_ui(v, u, 1, MPFR_RNDN);
    if (mpfr_sgn(f) < 0) mpfr_ui_div(v, 1, v, MPFR_RNDN);
    mpfr_mul_2si(v, v, mpfr_get_si(i, MPFR_RNDN), MPFR_RNDN);
    const Extended result = mpfrToExtended(v);
    mpfr_clears(yv, ev, t, i, f, u, v, wide, static_cast<mpfr_ptr>(nullptr));
    return result;
}

// The square of the step cosine decides almost every row of a table: it must
// be exact for every table the program can show.
TEST(Power, SquareOfEveryStepCosineMatchesMpfr) {
    for (std::int16_t n = 1; n <= 14; ++n) {
        const Extended c = x(stepCosine(n));
        EXPECT_EQ(power(c, x(2)), powerByMpfr(c, x(2))) << "n = " << n;
    }
}

TEST(Power, SquaresOfRandomCosinesMatchMpfr) {
    std::uint64_t state = 0x243F6A8885A308D3ULL;
    int tried = 0;
    for (; tried < 3000; ++tried) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        const double y = static_cast<double>(state >> 11) * 0x1p-53;
        if (y == 0) continue;
        ASSERT_EQ(power(x(y), x(2)), powerByMpfr(x(y), x(2))) << y;
        ASSERT_EQ(power(x(-y), x(2)), powerByMpfr(x(y), x(2))) << -y;
    }
    RecordProperty("arguments", tried);
}

// The integer steps of the square against the general path, bit for bit:
// random doubles and extended values of every size, the ties of the split
// (t = i + 1/2), and operands the general path must take (zeros,
// denormals, infinities, NaNs, results beyond the normal range).
TEST(Power, SquareMatchesTheGeneralPath) {
    std::vector<Extended> ys = {
        x(1),
        x(-1),
        x(0.5),
        x(2),
        x(0),
        x(-0.0),
        x(std::numeric_limits<double>::infinity()),
        x(-std::numeric_limits<double>::infinity()),
        x(std::bit_cast<double>(0x7FF8000000000000ULL)),  // quiet (MIPS's quiet_NaN() is a signaling one)
        x(std::sqrt(2.0)),
        x(1 / std::sqrt(2.0)),
        x2(1, 8191),
        x2(1.5, 8191),
        x2(1, -8191),
        x2(1.5, -8192),
        x2(1, 16383),
        x2(1, -16382),
        x2(1, -16400),
        x2(1.5, -8200),
        x2(1, -8191) * x(1.25),
        makeExtended(false, extendedBias, (1ULL << 63) | 1),
        makeExtended(false, extendedBias - 1, ~0ULL),
        makeExtended(false, 0, 1ULL << 62),
        makeExtended(false, 1, 1ULL << 62),  // denormal, unnormal
    };
    // 2^(j/2 + 1/4) to 64 bits: t = 2 log2 y rounds to j + 1/2 for most j
    int ties = 0;
    for (int j = -400; j <= 400; ++j) {
        mpfr_t v;
        mpfr_init2(v, 64);
        mpfr_set_d(v, j / 2.0 + 0.25, MPFR_RNDN);
        mpfr_exp2(v, v, MPFR_RNDN);
        ys.push_back(mpfrToExtended(v));
        mpfr_clear(v);
        const Extended t = mulLog2(x(2), ys.back());
        if (t - roundToInteger(t) == x(0.5) || t - roundToInteger(t) == x(-0.5)) ++ties;
    }
    EXPECT_GT(ties, 600);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&] { return state ^= state << 13, state ^= state >> 7, state ^= state << 17; };
    for (int tried = 0; tried < 20000; ++tried) {
        const double y = static_cast<double>(next() >> 11) * 0x1p-53;
        ys.push_back(x(tried % 2 ? -y : y));
        const int exponent = static_cast<int>(next() % 32768);
        ys.push_back(makeExtended(tried % 3 == 0, exponent, next() | (1ULL << 63)));
    }
    for (const Extended y : ys) {
        const Extended general = power(y, x(2));
        const Extended square = powerSquare(y);
        ASSERT_EQ(square.signExponent, general.signExponent) << std::hex << y.signExponent << ' ' << y.significand;
        ASSERT_EQ(square.significand, general.significand) << std::hex << y.signExponent << ' ' << y.significand;
    }
}

}  // namespace
}  // namespace prismola
