#include "console/output/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <mpfr.h>

namespace prismola {
namespace {

double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

struct Case {
    double value;
    const char* text;
};

void expectTexts(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value).view(), c.text) << "bits " << std::hex << std::bit_cast<std::uint64_t>(c.value);
}

TEST(NumberText, PlainAndExponentForms) {
    expectTexts({
        {0.5, " .5"},
        {-0.5, "-.5"},
        {60, " 60"},
        {7.5, " 7.5"},
        {1.0 / 3, " .3333333333333333"},
        {1.0 / 7, " .1428571428571428"},
        {0.9659258262890683, " .9659258262890683"},
        {6.123233995736766e-17, " 6.123233995736766D-17"},
        {1e15, " 1000000000000000"},
        {1234567890123456, " 1234567890123456"},
        {1e16, " 1D+16"},
        {12345678901234567.0, " 1.234567890123457D+16"},
        {1e17, " 1D+17"},
        {123.456, " 123.456"},
        {-1234.5, "-1234.5"},
        {123456789012345678.0, " 1.234567890123457D+17"},
        {0.01, " .01"},
        {0.001, " .001"},
        {1e-5, " .00001"},
        {1e-16, " .0000000000000001"},
        {1.5e-16, " 1.5D-16"},
        {0.012345678901234567, " 1.234567890123457D-02"},
        {1e100, " 1D+100"},
        {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
        {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
        {1e-305, " 1D-305"},
        {1 - 0x1p-53, " .9999999999999999"},
    });
}

TEST(NumberText, ZerosInfinitiesAndNaNs) {
    expectTexts({
        {0.0, " 0"},
        {-0.0, " 0"},
        {std::numeric_limits<double>::infinity(), " 1.#INF"},
        {-std::numeric_limits<double>::infinity(), "-1.#INF"},
        {fromBits(0xFFF8000000000000ULL), "-1.#IND"},
        {fromBits(0x7FF8000000000000ULL), " 1.#NAN"},
        {fromBits(0x7FF0000000000001ULL), " 1.#NAN"},
        {fromBits(0xFFF8000000000001ULL), "-1.#NAN"},
    });
}

// The record the layout starts from: zeros have a blank sign and the one
// digit "0" at exponent 0, the special strings exponent 1.
TEST(NumberText, DecimalDigitsOfZerosSpecialsAndNumbers) {
    const struct {
        double value;
        char sign;
        const char* digits;
        int exponent;
    } cases[] = {
        {0.0, ' ', "0", 0},
        {-0.0, ' ', "0", 0},
        {std::numeric_limits<double>::infinity(), ' ', "1#INF", 1},
        {-std::numeric_limits<double>::infinity(), '-', "1#INF", 1},
        {fromBits(0xFFF8000000000000ULL), '-', "1#IND", 1},
        {fromBits(0x7FF8000000000000ULL), ' ', "1#NAN", 1},
        {0.5, ' ', "5", 0},
        {-1234.5, '-', "12345", 4},
        {6.123233995736766e-17, ' ', "6123233995736766", -16},
        {std::numeric_limits<double>::denorm_min(), ' ', "4940656458412465", -323},
    };
    for (const auto& c : cases) {
        const DecimalDigits d = decimalDigits(c.value);
        EXPECT_EQ(d.sign, c.sign) << c.digits;
        EXPECT_EQ(std::string(d.digits, d.count), c.digits);
        EXPECT_EQ(d.exponent, c.exponent) << c.digits;
    }
}

// The 16th digit is cut from an 80-bit scaling plus an increment just under
// half a unit, so it is not always the correctly rounded one.
TEST(NumberText, CutDigitsDifferFromCorrectRounding) {
    expectTexts({
        {1773972345569579.5, " 1773972345569579"},
        {649573981363839.25, " 649573981363839.3"},
        {9.216516930465195e229, " 9.216516930465194D+229"},
    });
}

TEST(NumberText, TableValues) {
    expectTexts({
        {fromBits(0x3FEFB9EA92EC689BULL), " .9914448613738104"},
        {15, " 15"},
        {fromBits(0x3FEEE8DD4748BF14ULL), " .9659258262890682"},
        {22.5, " 22.5"},
        {fromBits(0x3FED906BCF328D44ULL), " .9238795325112865"},
        {fromBits(0x3FEBB67AE8584CA7ULL), " .8660254037844383"},
        {fromBits(0x3FDFFFFFFFFFFFE7ULL), " .4999999999999986"},
        {82.5, " 82.5"},
        {fromBits(0x3FC0B5150F6DA27EULL), " .1305261922200493"},
        {11.25, " 11.25"},
        {fromBits(0x3FEF6297CFF75CAEULL), " .9807852804032302"},
        {86.25, " 86.25"},
        {fromBits(0x3FB0BE426D1977EAULL), " 6.540312923013372D-02"},
    });
}

// The estimate of the decimal exponent over its whole domain, exactly: for
// every exponent field e of a double's extended value and every top byte h,
// each a in [h, h + 1) * 2^(e - 16383 - 7) must satisfy
// 10^(k - 1) <= a < 10^(k + 1), that is floor(log10 a) is k - 1 or k.
TEST(NumberText, DecimalExponentEstimateHoldsOverItsWholeDomain) {
    constexpr int leastField = 16383 - 1074, greatestField = 16383 + 1023;
    constexpr mpfr_prec_t precision = 2048;  // 10^330 and h * 10^330 exactly
    mpfr_t powers[331];                      // 10^0 ... 10^330
    for (std::size_t j = 0; j < std::size(powers); ++j) {
        mpfr_init2(powers[j], precision);
        mpfr_ui_pow_ui(powers[j], 10, static_cast<unsigned long>(j), MPFR_RNDN);
    }
    mpfr_t a;
    mpfr_init2(a, precision);
    // a * 10^-p >= 1 (true) or a * 10^-p <= 1 (false), exactly
    const auto compareWithPowerOfTen = [&](unsigned long m, long exponent, int p) {
        mpfr_set_ui_2exp(a, m, exponent, MPFR_RNDN);
        if (p <= 0) {
            mpfr_mul(a, a, powers[static_cast<std::size_t>(-p)], MPFR_RNDN);
            return mpfr_cmp_ui(a, 1);
        }
        return mpfr_cmp(a, powers[static_cast<std::size_t>(p)]);
    };
    int failures = 0, least = 0, greatest = 0;
    for (int e = leastField; e <= greatestField; ++e) {
        for (int h = 128; h <= 255; ++h) {
            const int k = decimalExponentEstimate(e, h);
            least = std::min(least, k), greatest = std::max(greatest, k);
            const long exponent = e - 16383 - 7;
            const bool fromBelow = compareWithPowerOfTen(static_cast<unsigned long>(h), exponent, k - 1) >= 0;
            const bool toAbove = compareWithPowerOfTen(static_cast<unsigned long>(h) + 1, exponent, k + 1) <= 0;
            if ((!fromBelow || !toAbove) && failures++ < 5) ADD_FAILURE() << "e " << e << " h " << h << " k " << k;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(least, -323);
    EXPECT_EQ(greatest, 309);
    mpfr_clear(a);
    for (mpfr_t& p : powers) mpfr_clear(p);
}

// The estimate of the decimal exponent is one too small for these; the
// adjustment step must still give the exact texts.
TEST(NumberText, LowEstimateIsAdjusted) {
    for (const Case& c : {Case{0.1, " .1"}, Case{0.01, " .01"}, Case{0.001, " .001"}, Case{1e15, " 1000000000000000"},
                          Case{1e16, " 1D+16"}}) {
        const DecimalDigits d = decimalDigits(c.value);
        EXPECT_EQ(d.count, 1);
        EXPECT_EQ(d.digits[0], '1');
        EXPECT_EQ(numberText(c.value).view(), c.text);
    }
}

// The digits as the digit generation defines them, worked out with MPFR
// instead of the program's 80-bit products: the estimate of the decimal
// exponent from its formula, the scaling by the nearest 64-bit values of
// the exact powers of ten, each product rounded to 64 bits to nearest
// (ties to even) as the 80-bit multiply rounds, one adjustment by a tenth,
// and the 16 digits cut exactly from s + 922 * 2^-64.
class DigitOracle {
public:
    DigitOracle() {
        for (mpfr_t* x : {&s_, &power_, &ten_}) mpfr_init2(*x, 64);
        mpfr_init2(wide_, 256);  // s + 922 * 2^-64 and its product with 10^16, exactly
    }
    ~DigitOracle() {
        for (mpfr_t* x : {&s_, &power_, &ten_, &wide_}) mpfr_clear(*x);
    }
    DigitOracle(const DigitOracle&) = delete;
    DigitOracle& operator=(const DigitOracle&) = delete;

    // For a finite non-zero double: the digits without the "0"s at the end,
    // and the decimal exponent.
    std::pair<std::string, int> digits(double value) {
        int binaryExponent = 0;
        const double fraction = std::frexp(std::abs(value), &binaryExponent);  // in [0.5, 1), subnormals too
        const long e = binaryExponent - 1 + 16383;                             // the extended exponent field
        const long h = static_cast<long>(std::ldexp(fraction, 8));             // its top significand byte
        const long t = 19728 * e + 77 * (e / 256) + 154 * h - 323162868;
        long k = t >= 0 ? t / 65536 : -((-t + 65535) / 65536);

        mpfr_set_d(s_, std::abs(value), MPFR_RNDN);  // exact: 53 bits fit in 64
        const long m = std::labs(k);
        for (int group = 0; group < 3; ++group) {
            const long digit = (m >> (3 * group)) & 7;
            if (digit == 0) continue;
            const long n = digit << (3 * group);  // digit * 8^group
            setNearestPower(k > 0 ? -n : n);
            mpfr_mul(s_, s_, power_, MPFR_RNDN);
        }
        // T = 1 - 922 * 2^-64
        mpfr_set_ui_2exp(wide_, 922, -64, MPFR_RNDN);
        mpfr_ui_sub(wide_, 1, wide_, MPFR_RNDN);
        if (mpfr_cmp(s_, wide_) >= 0) {
            ++k;
            setNearestPower(-1);
            mpfr_mul(s_, s_, power_, MPFR_RNDN);
        }
        mpfr_set_ui_2exp(wide_, 922, -64, MPFR_RNDN);
        mpfr_add(wide_, wide_, s_, MPFR_RNDN);
        for (int i = 0; i < 2; ++i) mpfr_mul_ui(wide_, wide_, 100'000'000, MPFR_RNDN);  // * 10^16
        const std::uint64_t cut = mpfr_get_uj(wide_, MPFR_RNDZ);
        std::string text = std::to_string(cut);
        EXPECT_EQ(text.size(), 16u) << "the cut of " << value << " is not 16 digits";
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        return {text, static_cast<int>(k)};
    }

private:
    // power_ = the 64-bit value nearest 10^n, from the exact power.
    // (MPFR rounds its powers correctly.)
    void setNearestPower(long n) {
        mpfr_set_ui(ten_, 10, MPFR_RNDN);
        mpfr_pow_si(power_, ten_, n, MPFR_RNDN);
    }

    mpfr_t s_, power_, ten_, wide_;
};

// Over the whole double range, subnormals included, the digits and the
// exponent are exactly the oracle's: a product truncated instead of
// rounded, a table entry one unit off or a wrong cut changes the 16th digit
// of some of them.
TEST(NumberText, DigitsAreTheOraclesOverTheWholeRange) {
    DigitOracle oracle;
    std::vector<double> values = {1773972345569579.5,
                                  649573981363839.25,
                                  9.216516930465195e229,
                                  1e-305,
                                  0.1,
                                  1e15,
                                  1e16,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min()};
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    while (values.size() < 200000) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        const double v = fromBits(state >> 1);  // positive; the sign plays no part in the digits
        if (std::isfinite(v) && v != 0) values.push_back(v);
    }
    int failures = 0;
    for (const double v : values) {
        const DecimalDigits d = decimalDigits(v);
        const auto [digits, exponent] = oracle.digits(v);
        if ((std::string(d.digits, d.count) != digits || d.exponent != exponent) && failures++ < 10)
            ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(v) << std::dec << ": "
                          << std::string(d.digits, d.count) << " E" << d.exponent << ", the oracle " << digits << " E"
                          << exponent;
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace prismola
