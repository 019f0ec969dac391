#include "support/arithmetic/power/mpfr_bridge.hpp"

#include <cstdint>

namespace prismola {
namespace {

// MPFR writes values as m * 2^e with m in [1/2, 1). For a 64-bit significand
// the smallest subnormal 2^-16445 is 1/2 * 2^-16444, and the largest finite
// value lies below 2^16384.
constexpr mpfr_exp_t extendedEmin = -16444;
constexpr mpfr_exp_t extendedEmax = 16384;

class ExtendedRange {
public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(extendedEmin);
        mpfr_set_emax(extendedEmax);
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

}  // namespace

void mpfrFromExtended(mpfr_t r, Extended x) {
    const FiniteParts parts = finiteParts(x);
    mpfr_set_uj_2exp(r, parts.significand, parts.exponent - 63, MPFR_RNDN);
    if (parts.negative) mpfr_neg(r, r, MPFR_RNDN);
}

Extended mpfrToExtended(const mpfr_t z) {
    const bool negative = mpfr_signbit(z) != 0;
    if (mpfr_zero_p(z)) return signedZero(negative);
    if (mpfr_inf_p(z)) return signedInfinity(negative);

    mpfr_t r;
    mpfr_init2(r, 64);
    // Round to 64 bits in MPFR's wide range first, then let the extended
    // range and its subnormals redo the rounding with that first ternary
    // value, which MPFR uses to avoid a double rounding.
    int inexact = mpfr_set(r, z, MPFR_RNDN);
    {
        ExtendedRange range;
        inexact = mpfr_check_range(r, inexact, MPFR_RNDN);
        mpfr_subnormalize(r, inexact, MPFR_RNDN);
    }
    Extended result;
    if (mpfr_inf_p(r)) {
        result = signedInfinity(negative);
    } else if (mpfr_zero_p(r)) {
        result = signedZero(negative);
    } else {
        mpfr_abs(r, r, MPFR_RNDN);
        const long e = static_cast<long>(mpfr_get_exp(r));  // value in [2^(e-1), 2^e)
        long field = e - 1 + extendedBias;
        long shift = 64 - e;  // significand = value * 2^shift
        if (field <= 0) {
            field = 0;
            shift = extendedBias - 1 + 63;  // subnormal: value * 2^16445
        }
        mpfr_mul_2si(r, r, shift, MPFR_RNDN);
        result = makeExtended(negative, static_cast<int>(field), mpfr_get_uj(r, MPFR_RNDN));
    }
    mpfr_clear(r);
    return result;
}

}  // namespace prismola
