// The integer operations: rounding to an integer in the extended format,
// scaling by a power of two, and the conversions from and to 16- and 32-bit
// integers. A failed conversion to an integer gives the integer indefinite,
// the most negative value.
#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola::soft {
namespace {

Flagged<Extended> fromInteger(std::int32_t v) {
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return {extendedOfInteger(v < 0, magnitude), 0};
}

template <class Integer>
Flagged<Integer> toInteger(Extended a) {
    constexpr auto indefinite = static_cast<std::uint64_t>(1) << (8 * sizeof(Integer) - 1);
    const Flagged<Integer> invalid{static_cast<Integer>(-static_cast<std::int64_t>(indefinite)), InvalidFlag};
    const Operand ua = unpack(a);
    if (ua.kind == Kind::Zero) return {0, 0};
    if (ua.kind != Kind::Finite || ua.exponent >= 63) return invalid;
    const IntegerPart part = nearestInteger(ua.significand, ua.exponent);
    if (part.magnitude > (ua.negative ? indefinite : indefinite - 1)) return invalid;
    const auto value = static_cast<std::int64_t>(part.magnitude);
    const std::uint8_t flags = part.inexact ? InexactFlag : 0;  // no denormal flag in a store
    return {static_cast<Integer>(ua.negative ? -value : value), flags};
}

}  // namespace

Flagged<Extended> roundToInteger(Extended a) {
    const Operand ua = unpack(a);
    if (const Special s = nanOperand(a, ua); s.taken) return s.result;
    if (ua.kind != Kind::Finite || ua.exponent >= 63) return {a, 0};
    const IntegerPart part = nearestInteger(ua.significand, ua.exponent);
    return {extendedOfInteger(ua.negative, part.magnitude),
            static_cast<std::uint8_t>((part.inexact ? InexactFlag : 0) | (ua.denormal ? DenormalFlag : 0))};
}

Flagged<Extended> scale(Extended a, std::int32_t i) {
    const Operand ua = unpack(a);
    if (const Special s = nanOperand(a, ua); s.taken) return s.result;
    if (ua.kind != Kind::Finite) return {a, 0};
    // Past these bounds every finite operand overflows or vanishes alike.
    const std::int32_t bounded = i > 70000 ? 70000 : i < -70000 ? -70000 : i;
    Flagged<Extended> r = roundExtended(ua.negative, uint128{ua.significand} << 64, ua.exponent + bounded);
    if (ua.denormal) r.flags |= DenormalFlag;
    return r;
}

Flagged<Extended> fromInteger16(std::int16_t v) { return fromInteger(v); }
Flagged<Extended> fromInteger32(std::int32_t v) { return fromInteger(v); }
Flagged<std::int16_t> toInteger16(Extended a) { return toInteger<std::int16_t>(a); }
Flagged<std::int32_t> toInteger32(Extended a) { return toInteger<std::int32_t>(a); }

}  // namespace prismola::soft
