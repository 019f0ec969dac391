// Addition and subtraction: the smaller operand is aligned to the larger in
// 128 bits, with everything shifted out kept as one sticky bit, so the sum
// or difference rounds once and exactly.
#include <utility>

#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola::soft {
namespace {

Flagged<Extended> addSigned(Extended a, Extended b, bool subtract) {
    const Operand ua = unpack(a);
    Operand ub = unpack(b);
    if (const Special s = nanOperands(a, ua, b, ub); s.taken) return s.result;
    // From here a difference is a sum with b's sign flipped; a NaN b has already been returned
    // with its own sign.
    ub.negative ^= subtract;
    const std::uint8_t denormal = denormalFlag(ua, ub);

    if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
        if (ua.kind == Kind::Infinity && ub.kind == Kind::Infinity && ua.negative != ub.negative)
            return {defaultNaN, InvalidFlag};
        return {signedInfinity(ua.kind == Kind::Infinity ? ua.negative : ub.negative), denormal};
    }
    if (ua.kind == Kind::Zero && ub.kind == Kind::Zero) return {signedZero(ua.negative && ub.negative), 0};
    const Operand* big = &ua;
    const Operand* small = &ub;
    // A zero unpacks with exponent 0, which says nothing about its size: beside 2^-5 it would pass
    // for the larger, so kinds are tested too.
    if (ua.kind == Kind::Zero || (ub.kind != Kind::Zero && ub.exponent > ua.exponent)) std::swap(big, small);
    if (small->kind == Kind::Zero) {
        Flagged<Extended> r = repack(*big);
        r.flags |= denormal;
        return r;
    }
    // Bit 63 moves to bit 126, so the sum of two significands stays below 2^128; that spare top
    // bit is why the exponent passed on is one higher. The 63 zero bits below make alignment
    // shifts up to 63 lossless.
    const uint128 x = uint128{big->significand} << 63;
    const uint128 y = shiftRightSticky(uint128{small->significand} << 63, big->exponent - small->exponent);
    Flagged<Extended> r;
    if (big->negative == small->negative) {
        r = roundExtended(big->negative, x + y, big->exponent + 1);
    } else if (x == y) {
        // Exact cancellation gives +0 here, since roundExtended needs a non-zero significand.
        r = {signedZero(false), 0};
    } else {
        // y exceeds x only when the exponents are equal, as the swap compares no significands; the
        // result then takes the other sign.
        r = x > y ? roundExtended(big->negative, x - y, big->exponent + 1)
                  : roundExtended(small->negative, y - x, big->exponent + 1);
    }
    r.flags |= denormal;
    return r;
}

}  // namespace

Flagged<Extended> add(Extended a, Extended b) { return addSigned(a, b, false); }
Flagged<Extended> subtract(Extended a, Extended b) { return addSigned(a, b, true); }

}  // namespace prismola::soft
