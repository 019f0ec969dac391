// Comparison: any NaN or unsupported operand is unordered and invalid;
// zeros of either sign are equal; otherwise sign, exponent and significand
// of the normalised values decide.
#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola::soft {
namespace {

// -1, 0 or 1 for the magnitudes of two ordered, non-zero operands.
int compareMagnitudes(const Operand& a, const Operand& b) {
    if (a.kind == Kind::Infinity || b.kind == Kind::Infinity)
        return (a.kind == Kind::Infinity) - (b.kind == Kind::Infinity);
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
    return 0;
}

}  // namespace

Flagged<Ordering> compare(Extended a, Extended b) {
    const Operand ua = unpack(a), ub = unpack(b);
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported || isNaNKind(ua.kind) || isNaNKind(ub.kind))
        return {Ordering::Unordered, InvalidFlag};
    const std::uint8_t flags = denormalFlag(ua, ub);
    const bool zeroA = ua.kind == Kind::Zero, zeroB = ub.kind == Kind::Zero;
    if (zeroA && zeroB) return {Ordering::Equal, flags};
    int order;
    if (zeroA)
        order = ub.negative ? 1 : -1;
    else if (zeroB || ua.negative != ub.negative)  // the sign of a alone decides
        order = ua.negative ? -1 : 1;
    else
        order = ua.negative ? -compareMagnitudes(ua, ub) : compareMagnitudes(ua, ub);
    return {order < 0 ? Ordering::Less : order > 0 ? Ordering::Greater : Ordering::Equal, flags};
}

}  // namespace prismola::soft
