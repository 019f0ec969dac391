/*
 * Checks how doubles become console text, at two levels. Tables of value and text pairs go through
 * one helper that compares the finished numberText result. Two tests also look at the
 * decimalDigits record beneath it, one for exact digits and one by reading the digits back with
 * strtod over pseudo-random bit patterns.
 */
#include "console/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <limits>

namespace prismola {
namespace {

// Gives exact control of the last bit, the sign and the NaN payload, which a decimal literal
// cannot express.
double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The text includes its first column, a blank or a minus sign.
struct Case {
    double value;
    const char* text;
};

// EXPECT lets the later cases run after a mismatch; the bits are printed because neighbouring
// doubles can share one text.
void expectTexts(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value).view(), c.text) << "bits " << std::hex << std::bit_cast<std::uint64_t>(c.value);
}

// Plain form lasts while 16 places suffice: 1e-16 fits, but 1.5e-16 would need 17 decimals and
// switches to the D form, as 1e16 does with its 17 digits.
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

// The sign of zero is dropped. A negative quiet NaN with no other payload bit reads IND; one more
// bit set makes it NAN.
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

// The 16th digit is cut from an 80-bit scaling plus an increment just under
// half a unit, so it is not always the correctly rounded one.
TEST(NumberText, CutDigitsDifferFromCorrectRounding) {
    // The first value is an exact tie: adding just under a half to ...579.5 stays below ...580, so
    // the cut leaves 579.
    expectTexts({
        {1773972345569579.5, " 1773972345569579"},
        {649573981363839.25, " 649573981363839.3"},
        {9.216516930465195e229, " 9.216516930465194D+229"},
    });
}

TEST(NumberText, TableValues) {
    // Bit patterns pin the last place: 0x3FDFFFFFFFFFFFE7 is 25 steps of 2^-54 below 0.5, hence
    // .4999999999999986.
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

// The estimate of the decimal exponent is one too small for these; the
// adjustment step must still give the exact texts.
TEST(NumberText, LowEstimateIsAdjusted) {
    for (const Case& c : {Case{0.1, " .1"}, Case{0.01, " .01"}, Case{0.001, " .001"}, Case{1e15, " 1000000000000000"},
                          Case{1e16, " 1D+16"}}) {
        const DecimalDigits d = decimalDigits(c.value);
        // A count of 1 means trailing zeros are not in the record, even for 1e15, whose text shows
        // fifteen.
        EXPECT_EQ(d.count, 1);
        EXPECT_EQ(d.digits[0], '1');
        EXPECT_EQ(numberText(c.value).view(), c.text);
    }
}

// Over the whole double range the text round-trips to within a unit of the
// 16th digit and never shows 17 digits or a leading zero.
TEST(NumberText, DigitsStayCloseOverTheWholeRange) {
    // A fixed seed makes failures repeatable; it must not be zero, since xorshift would then stay
    // at zero.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        // The mask clears the sign and the lowest exponent bit, so the exponent field cannot reach
        // 2047 and no infinity or NaN appears.
        const double v = fromBits(state & 0x7FEFFFFFFFFFFFFFULL);
        if (v == 0) continue;
        const DecimalDigits d = decimalDigits(v);
        ASSERT_GE(d.count, 1);
        ASSERT_LE(d.count, 16);
        ASSERT_NE(d.digits[0], '0');
        ASSERT_TRUE(d.count == 1 || d.digits[d.count - 1] != '0');
        std::string text(d.digits, d.count);
        // The point stands before the first digit: 1234.5 is 0.12345e4.
        const std::string decimal = "0." + text + "e" + std::to_string(d.exponent);
        const double back = std::strtod(decimal.c_str(), nullptr);
        // A unit of the 16th digit is relatively largest, about 1e-15, when the leading digits are
        // near 1. The floor of 2^-1074, the subnormal spacing, takes over where that product
        // becomes too small.
        const double unit = std::max(std::abs(v) * 1.01e-15, 0x1p-1074);
        ASSERT_LE(std::abs(back - v), unit) << numberText(v).view();
    }
}

}  // namespace
}  // namespace prismola
