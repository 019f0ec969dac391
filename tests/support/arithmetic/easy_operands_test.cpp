// The integer results of the easy operands, which the checked operations
// take before any unit: wherever one gives a result, it must be the unit's
// result, and the unit must raise no flag that can fault for those operands. The software unit is
// the reference here (it matches the processor bit for bit, tested apart),
// so this runs in every build.
#include "support/arithmetic/easy_operands.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "error_capture.hpp"
#include "support/arithmetic/arithmetic.hpp"
#include "support/arithmetic/arithmetic_unit.hpp"

namespace prismola {
namespace {

constexpr std::uint8_t faulting = InvalidFlag | ZeroDivideFlag | OverflowFlag;

class Operands {
public:
    std::uint64_t next() { return state_ ^= state_ << 13, state_ ^= state_ >> 7, state_ ^= state_ << 17; }
    // Mostly normal values of moderate size; now and then any encoding.
    Extended operand() {
        const std::uint64_t r = next();
        const int field = static_cast<int>(r % 5 == 0 ? (r >> 3) % 0x8000 : 16383 + (r >> 3) % 64 - 32);
        return makeExtended(r & 0x4000, field, next() | (field != 0 && r % 7 != 0 ? 1ULL << 63 : 0));
    }

private:
    std::uint64_t state_ = 0x0123456789ABCDEFULL;
};

template <class T>
void expectSame(const std::optional<T>& shortcut, const Flagged<T>& unit) {
    if (!shortcut) return;
    ASSERT_EQ(*shortcut, unit.value);
    ASSERT_EQ(unit.flags & faulting, 0);
}

TEST(EasyOperands, GiveTheUnitsResultsWhereTheyGiveOne) {
    const ArithmeticUnit& soft = *softwareArithmeticUnit();
    Operands ops;
    for (int i = 0; i < 200000; ++i) {
        const Extended a = ops.operand(), b = ops.operand();
        expectSame(easy::sum(a, b, false), soft.add(a, b));
        expectSame(easy::sum(a, b, true), soft.subtract(a, b));
        expectSame(easy::product(a, b), soft.multiply(a, b));
        expectSame(easy::quotient(a, b), soft.divide(a, b));
        expectSame(easy::squareRoot(a), soft.squareRoot(a));
        expectSame(easy::squareRoot(absolute(a)), soft.squareRoot(absolute(a)));
        expectSame(easy::order(a, b), soft.compare(a, b));
        expectSame(easy::roundToInteger(a), soft.roundToInteger(a));
        const auto by = static_cast<std::int32_t>(static_cast<std::int64_t>(ops.next() % 70000) - 35000);
        expectSame(easy::scale(a, by), soft.scale(a, by));
        expectSame(easy::toDouble(a), soft.toDouble(a));
        expectSame(easy::toInteger<std::int16_t>(a), soft.toInteger16(a));
        expectSame(easy::toInteger<std::int32_t>(a), soft.toInteger32(a));
        const std::uint64_t r = ops.next();
        const std::uint64_t bits = i % 3 == 0 ? r & 0x800FFFFFFFFFFFFFULL : r;  // subnormals and zeros too
        expectSame(easy::fromDouble(bits), soft.fromDouble(bits));
        const auto i32 = static_cast<std::int32_t>(bits >> (bits % 32));
        ASSERT_EQ(easy::fromInteger32(i32), soft.fromInteger32(i32).value);
        ASSERT_EQ(easy::fromInteger16(static_cast<std::int16_t>(i32)),
                  soft.fromInteger16(static_cast<std::int16_t>(i32)).value);
    }
}

// Results that lie exactly halfway, or next to it, and the ends of the
// significand range, where a rounding slip would show.
TEST(EasyOperands, HalfwayAndEdgeCases) {
    const ArithmeticUnit& soft = *softwareArithmeticUnit();
    Operands ops;
    for (int i = 0; i < 20000; ++i) {
        // 4j + 2 times 1.5 lies halfway; its quotient by 1.5 is exact.
        const Extended a = makeExtended(i & 1, 16383 + i % 7, ((ops.next() | 1ULL << 63) & ~3ULL) | 2);
        const Extended b = makeExtended(i & 2, 16380 + i % 5, 0xC000000000000000ULL);
        expectSame(easy::product(a, b), soft.multiply(a, b));
        const Extended p = soft.multiply(a, b).value;
        expectSame(easy::quotient(p, b), soft.divide(p, b));
        const Extended c = makeExtended(false, a.exponentField(), ops.next() | 1ULL << 63 | 1);
        expectSame(easy::sum(a, c, false), soft.add(a, c));
        // squares of significands and their neighbours: exact roots and the
        // closest to a rounding midpoint
        const std::uint64_t root = ops.next() | 1ULL << 63;
        const Extended square = soft.multiply(makeExtended(false, 16383, root), makeExtended(false, 16383, root)).value;
        for (const std::uint64_t delta : {0ULL, 1ULL, ~0ULL}) {
            const Extended near = makeExtended(false, square.exponentField() - (i & 1), square.significand + delta);
            expectSame(easy::squareRoot(near), soft.squareRoot(near));
        }
        const std::uint64_t nudge = i < 8 ? 0 : ops.next() >> (40 + i % 24);
        const std::uint64_t extreme = i % 2 ? ~0ULL - nudge : 1ULL << 63 | nudge;
        const Extended e = makeExtended(false, 16383 + i % 4 / 2, extreme);
        expectSame(easy::squareRoot(e), soft.squareRoot(e));
        expectSame(easy::quotient(e, a), soft.divide(e, a));
        expectSame(easy::quotient(a, e), soft.divide(a, e));
    }
}

// The row angle's product, stored, against the unit's two steps: doubles of
// any size (subnormal results, overflow, the largest k), halfway cases of
// both roundings among the random ones.
TEST(EasyOperands, IntegerTimesDoubleIsBothStepsOfTheUnit) {
    const ArithmeticUnit& soft = *softwareArithmeticUnit();
    Operands ops;
    int taken = 0;
    for (int i = 0; i < 200000; ++i) {
        const auto k =
            static_cast<std::int16_t>(i < 4 ? std::int16_t{-32768} + i : static_cast<std::int16_t>(ops.next()));
        const std::uint64_t low = i % 3 ? ops.next() : ops.next() << 40;  // few bits: exact products, ties
        const std::uint64_t w = (ops.next() & 0x8000000000000000ULL) | (ops.next() % 2048) << 52 | (low >> 12);
        const auto shortcut = easy::integerTimesDouble(k, w);
        if (!shortcut) continue;
        ++taken;
        const Flagged<Extended> product = soft.multiply(soft.fromInteger16(k).value, soft.fromDouble(w).value);
        const Flagged<std::uint64_t> stored = soft.toDouble(product.value);
        ASSERT_EQ(*shortcut, stored.value) << k << ' ' << std::hex << w;
        ASSERT_EQ((product.flags | stored.flags) & faulting, 0);
    }
    EXPECT_GT(taken, 190000);
}

// The software row step at once against the unit's steps: s from 2^-70 to
// just below 1 (1 - s exact, or left to the steps), cosines of either sign,
// d of any size.
TEST(EasyOperands, ProductMinusRootIsTheUnitsSteps) {
    const ArithmeticUnit& soft = *softwareArithmeticUnit();
    Operands ops;
    int taken = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t ck = (ops.next() & 0x800FFFFFFFFFFFFFULL) | std::uint64_t(990 + ops.next() % 40) << 52;
        const std::uint64_t c = (ops.next() & 0x000FFFFFFFFFFFFFULL) | std::uint64_t(1015 + ops.next() % 8) << 52;
        const std::uint64_t sBits = i % 5 == 0 ? ~0ULL - ops.next() % 4096 : ops.next() | 1ULL << 63;
        const Extended s = makeExtended(false, extendedBias - 1 - static_cast<int>(ops.next() % 70), sBits);
        const Extended d =
            makeExtended(false, extendedBias - static_cast<int>(ops.next() % 100), ops.next() | 1ULL << 63);
        const auto shortcut = easy::productMinusRoot(ck, c, s, d);
        if (!shortcut) continue;
        ++taken;
        const Extended a = soft.multiply(soft.fromDouble(ck).value, soft.fromDouble(c).value).value;
        const Extended r = soft.multiply(soft.subtract(extendedOne, s).value, d).value;
        const Flagged<std::uint64_t> steps = soft.toDouble(soft.subtract(a, soft.squareRoot(r).value).value);
        ASSERT_EQ(*shortcut, steps.value) << i;
    }
    EXPECT_GT(taken, 80000);
}

// The row step in one sequence gives what its steps give, on the values of a
// table and on random ones; a step that would fault still raises.
TEST(EasyOperands, ProductMinusRootMatchesItsSteps) {
    Operands ops;
    for (int i = 0; i < 100000; ++i) {
        const double ck =
            std::bit_cast<double>((ops.next() & 0x800FFFFFFFFFFFFFULL) | std::uint64_t(1015 + ops.next() % 8) << 52);
        const double c =
            std::bit_cast<double>((ops.next() & 0x000FFFFFFFFFFFFFULL) | std::uint64_t(1021 + ops.next() % 2) << 52);
        const Extended a = fromDouble(ck) * fromDouble(c);
        const Extended s =
            makeExtended(false, extendedBias - 1 - static_cast<int>(ops.next() % 4), ops.next() | 1ULL << 63);
        const Extended d =
            makeExtended(false, extendedBias - 20 - static_cast<int>(ops.next() % 30), ops.next() | 1ULL << 63);
        const double steps = toDouble(a - squareRoot((extendedOne - s) * d));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(productMinusRoot(ck, c, s, d)), std::bit_cast<std::uint64_t>(steps));
    }
    EXPECT_EQ(testing::raisedError([&] { productMinusRoot(1, 1, extendedTwo, extendedOne); }),
              ErrorNumber{5});  // the root of -1
}

}  // namespace
}  // namespace prismola
