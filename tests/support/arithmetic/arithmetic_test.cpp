/*
 * Checks the arithmetic at two levels. The first tests work through the public operations, with
 * raisedError turning a raised fault into a comparable ErrorNumber and nothing standing for no
 * fault; they also change the control word and the selected unit, which later operations share,
 * and so put both back. The last test calls two processor units directly through their function
 * tables, compares values and flags on pseudo-random and chosen operands, and needs the run unit
 * started first.
 */
#include "support/arithmetic/arithmetic.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "error_capture.hpp"
#include "extended_values.hpp"

namespace prismola {
namespace {

using testing::raisedError;

using testing::x;
using testing::x2;

// Under the run's control word invalid operations, division by zero and
// overflow raise their ErrorNumber on either unit; underflow, inexact and
// denormal operands are masked and give the IEEE default results. A mask
// set in the control word silences its fault until the reset.
TEST(Arithmetic, UnmaskedFaultsRaiseTheirErrorNumberAndMaskedOnesAreSilent) {
    const struct {
        const char* what;
        // A lambda without captures, so nothing is computed while the table is built; the
        // operation runs when called, on the unit selected by then.
        double (*operation)();
        std::optional<ErrorNumber> error;  // nothing: no fault, the result below
        double result = 0;
    } cases[] = {
        {"0 / 0", [] { return toDouble(x(0) / x(0)); }, 6},
        {"toInteger16(49152)", [] { return static_cast<double>(toInteger16(x(49152))); }, 6},
        {"sqrt(-1)", [] { return toDouble(squareRoot(x(-1))); }, 5},
        {"60 / 0", [] { return toDouble(x(60) / x(0)); }, 11},
        {"2^16383 * 2", [] { return toDouble(x2(1, 16383) * x(2)); }, 6},
        {"toDouble(1.875 * 2^1024)", [] { return toDouble(x2(1.875, 1024)); }, 6},
        {"60 / infinity", [] { return toDouble(x(60) / x(INFINITY)); }, std::nullopt, 0.0},
        {"2^-16000 * 2^-1000 (underflow)", [] { return toDouble(x2(1, -16000) * x2(1, -1000)); }, std::nullopt, 0.0},
        {"1 / 3 (inexact)", [] { return toDouble(x(1) / x(3)); }, std::nullopt, 1.0 / 3},
        {"2^-16400 + 1 (denormal operand)", [] { return toDouble(x2(1, -16400) + x(1)); }, std::nullopt, 1.0},
    };
    for (const bool software : {false, true}) {
        // The software pass still runs in a build without a processor unit.
        if (!software && processorArithmetic() == nullptr) continue;
        (void)startArithmetic(Environment(software ? std::vector<std::string>{"NO87="} : std::vector<std::string>{}));
        // Read after the start, so that failure messages name the unit in use.
        const char* unit = arithmeticUnit().name;
        for (const auto& c : cases) {
            double result = 0;
            EXPECT_EQ(raisedError([&] { result = c.operation(); }), c.error) << c.what << " on " << unit;
            // Where a fault is expected the assignment to result never happens, so there is no
            // value to compare.
            if (!c.error) {
                EXPECT_EQ(result, c.result) << c.what << " on " << unit;
            }
        }
        // Or-ing the two flags in masks these faults and keeps the rest of the word; the
        // operations then return infinity instead of raising.
        setControlWord(static_cast<std::uint16_t>(controlWord() | ZeroDivideFlag | OverflowFlag));
        EXPECT_EQ(raisedError([] { EXPECT_EQ(toDouble(x(60) / x(0)), INFINITY); }), std::nullopt) << unit;
        EXPECT_EQ(raisedError([] { EXPECT_EQ(x2(1, 16383) * x(2), x(INFINITY)); }), std::nullopt) << unit;
        resetArithmetic();
        // The same division raises again, which shows that the reset took the mask away.
        EXPECT_EQ(raisedError([] { x(60) / x(0); }), ErrorNumber{11}) << unit;
    }
    (void)startArithmetic({});
}

// The power operation's working control word is such a scope: a fault
// inside it must not leave its word behind.
TEST(Arithmetic, ControlWordScopeGivesTheWordBackWhenAFaultLeavesIt) {
    // Compared again after the fault, because the scope must give back the word it found and not
    // some fixed default.
    const std::uint16_t before = controlWord();
    EXPECT_EQ(raisedError([] {
                  // Adds the overflow mask to the current word. Division by zero stays unmasked,
                  // so the division below leaves the scope by a fault while this object is alive,
                  // and the word can come back only through its destructor.
                  const ControlWordScope working(static_cast<std::uint16_t>(controlWord() | OverflowFlag));
                  EXPECT_EQ(x2(1, 16383) * x(2), x(INFINITY));  // masked inside
                  x(60) / x(0);
              }),
              ErrorNumber{11});
    EXPECT_EQ(controlWord(), before);
    // Overflow raises again, so the old mask is back in effect and not just in the word that
    // controlWord reports.
    EXPECT_EQ(raisedError([] { x2(1, 16383) * x(2); }), ErrorNumber{6});
}

TEST(Arithmetic, ToInteger16RoundsToEvenAndRaisesOutOfRange) {
    // The range is judged after rounding. 32767.4 becomes 32767 and fits, while 32767.5 is a tie
    // that goes to the even 32768 and raises. On the negative side -32768.5 goes to the even
    // -32768 and fits, and -32768.6 becomes -32769 and raises.
    const struct {
        Extended value;
        std::optional<std::int16_t> result;  // nothing: ErrorNumber 6
    } cases[] = {
        // clang-format off
        {x(1.5), 2},        {x(2.5), 2},          {x(0.75), 1},      {x(0.375), 0},
        {x(-0.5), 0},       {x(24576), 24576},    {x(32767.4), 32767}, {x(32767.5), std::nullopt},
        {x(-32768.5), -32768}, {x(-32768.6), std::nullopt}, {x(49152), std::nullopt},
        // clang-format on
    };
    for (const auto& c : cases) {
        std::int16_t got = 0;
        const auto error = raisedError([&] { got = toInteger16(c.value); });
        if (c.result) {
            EXPECT_FALSE(error);
            EXPECT_EQ(got, *c.result);
        } else {
            EXPECT_EQ(error, ErrorNumber{6});
        }
    }
}

TEST(Arithmetic, ToDoubleRoundsOnceMoreAndRaisesOnlyOnOverflow) {
    // 1.875 * 2^1024 is an ordinary extended value but lies above the largest double, which is
    // just under 2^1024. One binade lower, in the next check, it converts exactly.
    EXPECT_EQ(raisedError([] { toDouble(x2(1.875, 1024)); }), ErrorNumber{6});
    EXPECT_EQ(toDouble(x2(1.875, 1023)), std::ldexp(1.875, 1023));
    // 60 * 2^-1080 is 0.9375 * 2^-1074, which rounds up to the least subnormal double. Half of
    // that, 0.46875 * 2^-1074, is below the midpoint and gives zero, with no error for the
    // underflow.
    EXPECT_EQ(toDouble(x2(60, -1080)), 0x1p-1074);
    EXPECT_EQ(toDouble(x2(60, -1081)), 0.0);
    // 1 - 9 * 2^-54 lies halfway between two doubles: ties to even.
    const Extended halfway = x(1.0) - x2(9, -54);
    // Doubles just below 1 are 2^-53 apart and 9 * 2^-54 is 4.5 such steps. The choice is between
    // 4 and 5 steps below 1, and 4 leaves the even significand.
    EXPECT_EQ(toDouble(halfway), 1 - 4 * 0x1p-53);
}

// The unit the program runs on leaves denormal, underflow and inexact sticky;
// it must still give the same results and catch every flag that can fault,
// whatever the operations before it left behind.
TEST(Arithmetic, RunUnitCatchesEveryFaultingFlag) {
    // The reference here: its flags are masked before each comparison, because the run unit must
    // report the faulting ones and nothing else.
    const ArithmeticUnit* exact = processorArithmetic();
    const ArithmeticUnit* run = processorRunArithmetic();
    if (exact == nullptr) GTEST_SKIP() << "no processor unit in this build";
    // A fixed seed makes the operands the same on each run, so a failure can be repeated.
    std::uint64_t state = 0x0123456789ABCDEFULL;
    auto next = [&] { return state ^= state << 13, state ^= state >> 7, state ^= state << 17; };
    auto operand = [&] {
        const std::uint64_t r = next();
        // One operand in five takes its exponent field from the full range, zeros, subnormals and
        // the infinity and NaN field included. The others stay within 16351 to 16414, about 2^-32
        // to 2^31, so that sums and integer conversions often meet digits of similar weight.
        const int field = static_cast<int>(r % 5 == 0 ? (r >> 3) % 0x8000 : 16383 + (r >> 3) % 64 - 32);
        // The integer bit is forced on except with field 0, where zeros and subnormals need it
        // clear.
        return makeExtended(r & 0x4000, field, next() | (field != 0 ? 1ULL << 63 : 0));
    };
    // The calls below go straight to the unit's functions, past startArithmetic, so it has to be
    // started by hand.
    run->start();
    for (int i = 0; i < 100000; ++i) {
        const Extended a = operand(), b = operand();
        using Binary = Flagged<Extended> (*)(Extended, Extended);
        // Each pair holds the reference first and the run unit second.
        const Binary ops[][2] = {{exact->add, run->add},
                                 {exact->subtract, run->subtract},
                                 {exact->multiply, run->multiply},
                                 {exact->divide, run->divide}};
        for (const auto& op : ops) {
            const auto want = op[0](a, b), got = op[1](a, b);
            ASSERT_EQ(got.value, want.value);
            ASSERT_EQ(got.flags, want.flags & (InvalidFlag | ZeroDivideFlag | OverflowFlag));
        }
        const auto wantRoot = exact->squareRoot(a), gotRoot = run->squareRoot(a);
        ASSERT_EQ(gotRoot.value, wantRoot.value);
        ASSERT_EQ(gotRoot.flags, wantRoot.flags & InvalidFlag);
        const auto wantDouble = exact->toDouble(a), gotDouble = run->toDouble(a);
        ASSERT_EQ(gotDouble.value, wantDouble.value);
        ASSERT_EQ(gotDouble.flags, wantDouble.flags & (InvalidFlag | OverflowFlag));
        const auto wantRound = exact->roundToInteger(a), gotRound = run->roundToInteger(a);
        ASSERT_EQ(gotRound.value, wantRound.value);
        ASSERT_EQ(gotRound.flags, wantRound.flags & InvalidFlag);
        // The factor runs from -35000 to 34999, more than the whole exponent range, so scaling
        // reaches both overflow and underflow. The cast to a signed type comes before the
        // subtraction, which would otherwise wrap.
        const auto by = static_cast<std::int32_t>(static_cast<std::int64_t>(next() % 70000) - 35000);
        const auto wantScaled = exact->scale(a, by), gotScaled = run->scale(a, by);
        ASSERT_EQ(gotScaled.value, wantScaled.value) << by;
        ASSERT_EQ(gotScaled.flags, wantScaled.flags & (InvalidFlag | OverflowFlag));
        for (const Extended v :
             {a, exact->scale(b, -static_cast<std::int32_t>(b.exponentField()) + extendedBias + 12).value}) {
            // Besides a, which is often out of range, v is b brought to exponent 12. For a normal
            // b its size is from 4096 to below 8192, so it fits 16 bits and still has a fraction
            // to round.
            const auto want16 = exact->toInteger16(v), got16 = run->toInteger16(v);
            ASSERT_EQ(got16.value, want16.value);
            ASSERT_EQ(got16.flags, want16.flags & InvalidFlag);
            const auto want32 = exact->toInteger32(v), got32 = run->toInteger32(v);
            ASSERT_EQ(got32.value, want32.value);
            ASSERT_EQ(got32.flags, want32.flags & InvalidFlag);
        }
        const auto wantOrder = exact->compare(a, b), gotOrder = run->compare(a, b);
        ASSERT_EQ(gotOrder.value, wantOrder.value);
        ASSERT_EQ(gotOrder.flags, wantOrder.flags & InvalidFlag);
        // Random pairs are hardly ever equal, so equality and plain opposite signs are tried on
        // purpose.
        ASSERT_EQ(run->compare(a, a).value, exact->compare(a, a).value);
        ASSERT_EQ(run->compare(a, negated(a)).value, exact->compare(a, negated(a)).value);

        // Conversions that are exact: every double class, and integers.
        const std::uint64_t r = next();
        // The mask clears the exponent field and keeps the sign, so each third pattern is a
        // subnormal or a zero, which random bits would seldom give.
        const std::uint64_t doubleBits = i % 3 == 0 ? r & 0x800FFFFFFFFFFFFFULL : r;
        const auto wantLoad = exact->fromDouble(doubleBits), gotLoad = run->fromDouble(doubleBits);
        ASSERT_EQ(gotLoad.value, wantLoad.value) << std::hex << doubleBits;
        ASSERT_EQ(gotLoad.flags, wantLoad.flags & InvalidFlag);
        const auto i32 = static_cast<std::int32_t>(r >> (r % 32));
        ASSERT_EQ(run->fromInteger32(i32).value, exact->fromInteger32(i32).value) << i32;
        const auto i16 = static_cast<std::int16_t>(r >> 7);
        ASSERT_EQ(run->fromInteger16(i16).value, exact->fromInteger16(i16).value) << i16;
    }
    for (const std::int32_t v : {0, 1, -1, 32767, -32768, 2147483647, -2147483647 - 1})
        ASSERT_EQ(run->fromInteger32(v).value, exact->fromInteger32(v).value) << v;
    // Products that lie exactly halfway: a significand of the form 4j + 2
    // times 1.5.
    for (int i = 0; i < 2000; ++i) {
        // With a significand of 4j + 2 the product by 1.5 is 6j + 3, an odd number. If it passes
        // 64 bits, one bit must go and that bit is exactly a half: 0xC000000000000002 gives
        // 0x12000000000000003. Smaller products are exact.
        const Extended a = makeExtended(i & 1, 16383 + i % 7, ((next() | 1ULL << 63) & ~3ULL) | 2);
        const Extended b = makeExtended(i & 2, 16380 + i % 5, 0xC000000000000000ULL);
        ASSERT_EQ(run->multiply(a, b).value, exact->multiply(a, b).value);
        // The exponent is that of a and the significand is odd while a's is even. For a positive a
        // the sum carries out of 64 bits and drops a single 1, which is again a tie.
        const Extended c = makeExtended(false, a.exponentField(), next() | 1ULL << 63 | 1);
        ASSERT_EQ(run->add(a, c).value, exact->add(a, c).value);
        // Both signs of zero are tried in either place, since the sign of a zero result depends on
        // them.
        for (const Extended zero : {makeExtended(false, 0, 0), makeExtended(true, 0, 0)}) {
            ASSERT_EQ(run->add(a, zero).value, exact->add(a, zero).value);
            ASSERT_EQ(run->add(zero, a).value, exact->add(zero, a).value);
            ASSERT_EQ(run->subtract(a, zero).value, exact->subtract(a, zero).value);
            ASSERT_EQ(run->subtract(zero, a).value, exact->subtract(zero, a).value);
            ASSERT_EQ(run->subtract(zero, zero).value, exact->subtract(zero, zero).value);
        }
    }
    // Ties and the edges of the integer and double ranges.
    for (const double v : {0.5, 1.5, 2.5, -2.5, -0.5, 0.49999999999999994, 32767.5, 32767.49999999999, -32768.5,
                           -32768.50000000001, 2147483647.5, -2147483648.5, 4503599627370495.5, 0x1p62 - 1024, 0x1p63,
                           -0x1p63, 1.7976931348623157e308, 0x1p-1022, -0x1p-1022}) {
        const Extended e = exact->fromDouble(std::bit_cast<std::uint64_t>(v)).value;
        ASSERT_EQ(run->roundToInteger(e).value, exact->roundToInteger(e).value) << v;
        ASSERT_EQ(run->toInteger16(e).value, exact->toInteger16(e).value) << v;
        ASSERT_EQ(run->toInteger32(e).value, exact->toInteger32(e).value) << v;
        ASSERT_EQ(run->toInteger32(e).flags, exact->toInteger32(e).flags & InvalidFlag) << v;
        // For a positive normal e the added 2^-53 of its binade is half a double step, a tie, and
        // 2^-54 is a quarter step, which must round back to e. From the largest double the tie
        // overflows; only the values are compared here.
        for (const Extended near : {e, exact->add(e, makeExtended(false, e.exponentField() - 53, 1ULL << 63)).value,
                                    exact->add(e, makeExtended(false, e.exponentField() - 54, 1ULL << 63)).value})
            ASSERT_EQ(run->toDouble(near).value, exact->toDouble(near).value) << v;
    }
}

}  // namespace
}  // namespace prismola
