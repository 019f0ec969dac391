/*
 * Computes a power in two stages: the operands are sorted into special cases, and what remains
 * goes through a logarithm, a split into integer and fraction, and an exponential. Helpers raise
 * no error themselves; they return a value paired with an outcome. The entry point turns that
 * outcome into an error only after the working control word's scope has ended, judging it by the
 * caller's own masks.
 */
#include "support/arithmetic/power.hpp"

#include "support/arithmetic/power/power_primitives.hpp"
#include "support/arithmetic/arithmetic.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

constexpr Extended positiveZero = signedZero(false);
constexpr Extended positiveInfinity = signedInfinity(false);
constexpr Extended defaultNaN = makeExtended(true, extendedMaxExponentField, 0xC000000000000000ULL);
constexpr Extended limit = makeExtended(false, extendedBias + 14, 0xFFFF000000000000ULL);  // 32767.5

enum class Outcome { Value, DomainError, Singularity, Overflow };

struct Result {
    Extended value;
    Outcome outcome = Outcome::Value;
};

// An exponent is integral when no bit of its significand lies below the
// units position; magnitudes below 1 and from 2^64 on count as not integral.
bool isIntegral(Extended x) {
    // For 2.5 the unbiased exponent is 1, and shifting left by 2 leaves the bit for the half, so
    // it is not integral; for 3 nothing is left. Exponent 63 is answered apart because a shift by
    // 64 is undefined.
    const int unbiased = x.exponentField() - extendedBias;
    if (unbiased < 0 || unbiased > 63) return false;
    return unbiased == 63 || (x.significand << (unbiased + 1)) == 0;
}

// Needs an argument that passed isIntegral, or the shift count could be negative.
bool isOdd(Extended integral) {
    const int unbiased = integral.exponentField() - extendedBias;
    return unbiased == 63 ? (integral.significand & 1) != 0 : ((integral.significand >> (63 - unbiased)) & 1) != 0;
}

Result mainPath(Extended y, Extended x) {
    const Extended t = mulLog2(x, y);
    // Below this limit the rounded integer stays within 32767 in magnitude.
    if (compare(absolute(t), limit) != Ordering::Less)
        return t.negative() ? Result{positiveZero} : Result{positiveInfinity, Outcome::Overflow};
    const Extended i = roundToInteger(t);
    const Extended f = t - i;
    Extended v = exp2Minus1(absolute(f)) + extendedOne;
    // The exponential was taken of |f|, so a negative fraction needs the reciprocal: t = -1.25
    // gives i = -1, f = -0.25, then 1 / 2^0.25, scaled by 2^-1.
    if (f.negative()) v = extendedOne / v;
    if (!isZeroOrDenormal(i)) v = scale(v, toInteger32(i));
    return {v};
}

// Infinite operands never reach the power in this program; they get the
// usual limits.
Result infinite(Extended y, Extended x) {
    if (isInfinite(x)) {
        const Ordering magnitude = compare(absolute(y), extendedOne);
        if (magnitude == Ordering::Equal) return {extendedOne};
        // A base of 0.5 with x negative infinite counts as large, giving infinity.
        const bool large = (magnitude == Ordering::Greater) != x.negative();
        return {large ? positiveInfinity : positiveZero};
    }
    // y infinite, x finite non-zero
    const bool negate = y.negative() && isIntegral(x) && isOdd(x);
    Extended r = x.negative() ? positiveZero : positiveInfinity;
    return {negate ? negated(r) : r};
}

Result evaluate(Extended y, Extended x) {
    // Tested before the NaN checks, so a zero exponent gives one even for a NaN base.
    if (isZeroOrDenormal(x)) return {extendedOne};
    if (isNaN(y)) return {y};  // a NaN operand is passed on
    if (isNaN(x)) return {x};
    if (isZeroOrDenormal(y))
        return x.negative() ? Result{positiveInfinity, Outcome::Singularity} : Result{positiveZero};
    if (isInfinite(y) || isInfinite(x)) return infinite(y, x);
    if (!y.negative()) return mainPath(y, x);
    if (!isIntegral(x)) return {defaultNaN, Outcome::DomainError};
    Result r = mainPath(absolute(y), x);
    // The outcome is kept, so an overflow with an odd exponent returns negative infinity.
    if (isOdd(x)) r.value = negated(r.value);
    return r;
}

// The working control word: the caller's masks, and overflow, underflow
// and inexact masked too; 64-bit precision, nearest, affine.
std::uint16_t workingControlWord(std::uint16_t saved) {
    return static_cast<std::uint16_t>((saved & 0x003F) | OverflowFlag | UnderflowFlag | InexactFlag | 0x0300 | 0x1000);
}

}  // namespace

Extended power(Extended y, Extended x) {
    const std::uint16_t saved = controlWord();
    const Result r = [&] {
        const ControlWordScope working(workingControlWord(saved));
        return evaluate(y, x);
    }();
    switch (r.outcome) {
        case Outcome::DomainError:
            if (!(saved & InvalidFlag)) raiseError(illegalFunctionCall);
            break;
        case Outcome::Singularity:
            if (!(saved & OverflowFlag)) raiseError(illegalFunctionCall);
            break;
        case Outcome::Overflow:
            if (!(saved & OverflowFlag)) raiseError(overflowError);
            break;
        case Outcome::Value: break;
    }
    return r.value;
}

}  // namespace prismola
