#include "app/cosine_table.hpp"

#include <bit>

#include "support/arithmetic.hpp"
#include "support/power.hpp"

namespace prismola {
namespace {

Extended x(double v) { return fromDouble(v); }

// 1 - c^2 is the same in every row of a table. The power is a pure function
// of its operands and leaves no flags behind, so it is made once per c.
struct StepSine {
    std::uint64_t cBits = 0;
    bool valid = false;
    Extended d2;
};
StepSine stepSine;

Extended oneMinusSquareOfStep(double c) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(c);
    if (!stepSine.valid || stepSine.cBits != bits) {
        const Extended s2 = power(x(c), x(2.0));
        stepSine = {bits, true, x(1.0) - s2};
    }
    return stepSine.d2;
}

}  // namespace

double stepCosine(std::int16_t n) {
    double c = 0.5;
    // Once c is 1 every further step gives exactly 1 again, without a flag,
    // so the steps that remain change nothing.
    for (int i = 1; i <= n && c != 1.0; ++i) {
        const Extended sum = x(1.0) + x(c);
        const Extended half = sum / x(2.0);
        c = toDouble(squareRoot(half));
    }
    return c;
}

double stepAngle(std::int16_t n) {
    const Extended p = power(fromSingle(2.0f), fromInteger16(n));
    const Extended q = fromSingle(60.0f) / p;
    return toDouble(q);
}

std::int16_t rowCount(double w) {
    const Extended q = x(90.0) / x(w);
    return toInteger16(q);
}

double nextCosine(double ck, double c) {
    const Extended a = x(ck) * x(c);
    const Extended s1 = power(x(ck), x(2.0));
    const Extended d1 = x(1.0) - s1;
    const Extended d2 = oneMinusSquareOfStep(c);
    const Extended r = d1 * d2;
    const Extended s = squareRoot(r);
    return toDouble(a - s);
}

double rowAngle(std::int16_t k, double w) { return toDouble(fromInteger16(k) * x(w)); }

}  // namespace prismola
