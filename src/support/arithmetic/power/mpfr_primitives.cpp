// The correctly rounded primitives with MPFR alone. They are the fallback of
// the fast first step and the reference the tests compare it with.
#include "support/arithmetic/power/mpfr_bridge.hpp"

#include "support/arithmetic/power/power_primitives.hpp"

namespace prismola {
namespace {

class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(value, precision); }
    ~Number() { mpfr_clear(value); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_t value;
};

bool isPowerOfTwo(Extended y) { return y.significand == leadingBit; }

}  // namespace

Extended mulLog2Reference(Extended x, Extended y) {
    Number xv(64), yv(64);
    mpfrFromExtended(xv.value, x);
    mpfrFromExtended(yv.value, y);

    if (isPowerOfTwo(y)) {  // log2 y is an integer: one rounding of the exact product
        Number product(64 + 32);
        mpfr_mul_si(product.value, xv.value, y.exponentField() - extendedBias, MPFR_RNDN);
        return mpfrToExtended(product.value);
    }
    // log2 y is irrational: enclose it ever tighter until both ends of
    // x * [lo, hi] round to the same extended value.
    for (mpfr_prec_t precision = 128;; precision *= 2) {
        Number lo(precision), hi(precision), a(precision + 64), b(precision + 64);
        mpfr_log2(lo.value, yv.value, MPFR_RNDD);
        mpfr_log2(hi.value, yv.value, MPFR_RNDU);
        mpfr_mul(a.value, lo.value, xv.value, MPFR_RNDN);  // exact at this precision
        mpfr_mul(b.value, hi.value, xv.value, MPFR_RNDN);
        const Extended ra = mpfrToExtended(a.value);
        if (ra == mpfrToExtended(b.value)) return ra;
    }
}

Extended exp2Minus1Reference(Extended f) {
    if (isZero(f)) return f;
    Number fv(64);
    mpfrFromExtended(fv.value, f);
    // 2^f is irrational for every dyadic f other than 0, so an enclosure
    // always narrows to one extended value (subnormal results included).
    for (mpfr_prec_t precision = 128;; precision *= 2) {
        Number lo(precision), hi(precision);
        mpfr_exp2m1(lo.value, fv.value, MPFR_RNDD);
        mpfr_exp2m1(hi.value, fv.value, MPFR_RNDU);
        const Extended rl = mpfrToExtended(lo.value);
        if (rl == mpfrToExtended(hi.value)) return rl;
    }
}

}  // namespace prismola
