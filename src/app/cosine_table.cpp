#include "app/cosine_table.hpp"

#include "support/arithmetic/arithmetic.hpp"
#include "support/arithmetic/power.hpp"

namespace prismola {
namespace {

Extended x(double v) { return fromDouble(v); }

// The constants of the formulas, converted exactly once.
constexpr Extended sixty = makeExtended(false, extendedBias + 5, 0xF000000000000000ULL);
constexpr Extended ninety = makeExtended(false, extendedBias + 6, 0xB400000000000000ULL);

}  // namespace

// The power is a pure function of its operands and leaves no flags behind,
// so d2 = 1 - power(c, 2) is made once for all the rows of a table.
StepSine stepSine(double c) { return StepSine{extendedOne - powerSquare(x(c))}; }

double stepCosine(std::int16_t n) {
    double c = 0.5;
    // Once c is 1 every further step gives exactly 1 again, without a flag,
    // so the steps that remain change nothing.
    for (int i = 1; i <= n && c != 1.0; ++i) {
        const Extended sum = extendedOne + x(c);
        const Extended half = sum / extendedTwo;
        c = toDouble(squareRoot(half));
    }
    return c;
}

double stepAngle(std::int16_t n) {
    const Extended p = power(extendedTwo, fromInteger16(n));
    const Extended q = sixty / p;
    return toDouble(q);
}

std::int16_t rowCount(double w) {
    const Extended q = ninety / x(w);
    return toInteger16(q);
}

// a = ck c comes last, inside the one sequence of the rest: no step before
// it can fault, and the square leaves no flag behind.
double nextCosine(double ck, double c, const StepSine& step) {
    const Extended s1 = powerSquare(x(ck));
    // toDouble(ck * c - squareRoot((one - s1) * d2))
    return productMinusRoot(ck, c, s1, step.d2);
}

// toDouble(fromInteger16(k) * x(w))
double rowAngle(std::int16_t k, double w) { return integerTimesDouble(k, w); }

}  // namespace prismola
