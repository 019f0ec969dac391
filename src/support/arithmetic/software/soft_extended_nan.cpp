// NaN and unsupported operands of the two-operand operations. An
// unsupported operand wins over everything; a signalling NaN is invalid and
// comes out quiet; of two NaNs of one kind the larger significand wins, a
// quiet NaN beats a signalling one.
#include "support/arithmetic/software/soft_extended_parts.hpp"

namespace prismola::soft {

Special nanOperands(Extended a, const Operand& ua, Extended b, const Operand& ub) {
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported) return {true, {defaultNaN, InvalidFlag}};
    const bool nanA = isNaNKind(ua.kind), nanB = isNaNKind(ub.kind);
    if (!nanA && !nanB) return {false, {}};
    const std::uint8_t flags = (ua.kind == Kind::SignalingNaN || ub.kind == Kind::SignalingNaN) ? InvalidFlag : 0;
    if (!nanB) return {true, {quieted(a), flags}};
    if (!nanA) return {true, {quieted(b), flags}};
    if (ua.kind != ub.kind) return {true, {ua.kind == Kind::QuietNaN ? a : b, flags}};
    if (a.significand != b.significand) return {true, {quieted(a.significand > b.significand ? a : b), flags}};
    return {true, {quieted(a.signExponent < b.signExponent ? a : b), flags}};
}

}  // namespace prismola::soft
