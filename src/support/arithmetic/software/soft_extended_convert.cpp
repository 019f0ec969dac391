// Conversions between the extended format and doubles. Loading is exact;
// storing rounds in the narrower format. A NaN keeps the leading
// bits of its payload and comes out quiet.
#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola::soft {
namespace {

// The layout of an IEEE interchange format, as far as the conversions need it.
struct Interchange {
    int fractionBits;
    int exponentBits;
    int bias;
    std::uint64_t defaultNaN;
};

inline constexpr Interchange doubleLayout{52, 11, 1023, 0xFFF8000000000000ULL};

Flagged<Extended> load(std::uint64_t bits, const Interchange& f) {
    const auto [negative, field, fraction] = interchangeFields(bits, f.fractionBits, f.exponentBits);
    const int maxField = (1 << f.exponentBits) - 1;
    const std::uint64_t aligned = fraction << (63 - f.fractionBits);
    if (field == maxField) {
        if (fraction == 0) return {signedInfinity(negative), 0};
        const bool signalling = !(aligned & quietBit);
        return {makeExtended(negative, extendedMaxExponentField, leadingBit | quietBit | aligned),
                static_cast<std::uint8_t>(signalling ? InvalidFlag : 0)};
    }
    if (field == 0) {
        if (fraction == 0) return {signedZero(negative), 0};
        Flagged<Extended> r = roundExtended(negative, uint128{fraction} << 64, 1 - f.bias - f.fractionBits + 63);
        r.flags |= DenormalFlag;
        return r;
    }
    return {makeExtended(negative, field - f.bias + extendedBias, leadingBit | aligned), 0};
}

std::uint64_t store(Extended a, const Interchange& f, std::uint8_t& flags) {
    const Operand ua = unpack(a);
    const std::uint64_t sign = ua.negative ? 1ULL << (f.fractionBits + f.exponentBits) : 0;
    const std::uint64_t infinity = ((1ULL << f.exponentBits) - 1) << f.fractionBits;
    switch (ua.kind) {
        case Kind::Unsupported: flags = InvalidFlag; return f.defaultNaN;
        case Kind::QuietNaN:
        case Kind::SignalingNaN:
            flags = ua.kind == Kind::SignalingNaN ? InvalidFlag : 0;
            return sign | infinity | (1ULL << (f.fractionBits - 1)) | ((a.significand << 1) >> (64 - f.fractionBits));
        case Kind::Infinity: flags = 0; return sign | infinity;
        case Kind::Zero: flags = 0; return sign;
        case Kind::Finite: break;
    }
    const Rounded r = roundToDouble(uint128{ua.significand} << 64, ua.exponent);
    flags = r.flags;  // a denormal operand is not flagged by a store
    if (r.overflow) return sign | infinity;
    const std::uint64_t hidden = 1ULL << f.fractionBits;
    const std::uint64_t field = (r.significand & hidden) ? static_cast<std::uint64_t>(r.exponent + f.bias) : 0;
    return sign | (field << f.fractionBits) | (r.significand & (hidden - 1));
}

}  // namespace

Flagged<Extended> fromDouble(std::uint64_t bits) { return load(bits, doubleLayout); }

Flagged<std::uint64_t> toDouble(Extended a) {
    std::uint8_t flags = 0;
    const std::uint64_t bits = store(a, doubleLayout, flags);
    return {bits, flags};
}

}  // namespace prismola::soft
