// The processor's 80-bit unit. Each operation is one block of inline code
// that loads, computes, stores and reads the status word, so the compiler
// can neither fold nor move an operation or its flags. The unit runs with
// every exception masked; faults are found from the flags.
//
// Clearing the flags costs more than the operation itself, so the unit the
// program runs on leaves the status word sticky and reports only the flags
// that can fault (invalid, zero divide, overflow), clearing them whenever one
// was raised; denormal, underflow and inexact stay sticky in the status word
// and are never read. The exact unit clears before every operation and
// reports all six flags of that operation; the tests compare against it.
#include "support/arithmetic_unit.hpp"

#include <bit>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#define PRISMOLA_HAVE_X87 1
#endif

#if PRISMOLA_HAVE_X87 && !PRISMOLA_FORCE_SOFTWARE_ARITHMETIC

namespace prismola {
namespace {

using Status = std::uint16_t;

constexpr Status faultingFlags = InvalidFlag | ZeroDivideFlag | OverflowFlag;

template <bool exact>
inline void beginOperation() {
    if constexpr (exact) asm volatile("fnclex");
}

template <bool exact>
inline std::uint8_t flagsOf(Status status) {
    if constexpr (exact) return static_cast<std::uint8_t>(status & 0x3F);
    const auto flags = static_cast<std::uint8_t>(status & faultingFlags);
    if (flags != 0) [[unlikely]] {
        asm volatile("fnclex");
    }
    return flags;
}

// st(0) = a, st(1) = b; OP computes st(0) = st(0) op st(1).
#define PRISMOLA_X87_BINARY(NAME, OP)                                                       \
    template <bool exact>                                                                   \
    Flagged<Extended> NAME(Extended a, Extended b) {                                        \
        Extended r;                                                                         \
        Status status;                                                                      \
        beginOperation<exact>();                                                            \
        asm volatile(                                                                       \
                     "fldt %[b]\n\t"                                                        \
                     "fldt %[a]\n\t" OP " %%st(1), %%st\n\t"                                \
                     "fstpt %[r]\n\t"                                                       \
                     "fstp %%st(0)\n\t"                                                     \
                     "fnstsw %[s]"                                                          \
                     : [r] "=m"(r), [s] "=m"(status)                                        \
                     : [a] "m"(a), [b] "m"(b));                                             \
        return {r, flagsOf<exact>(status)};                                                 \
    }

PRISMOLA_X87_BINARY(addOnProcessor, "fadd")
PRISMOLA_X87_BINARY(subtractOnProcessor, "fsub")
PRISMOLA_X87_BINARY(multiplyOnProcessor, "fmul")
PRISMOLA_X87_BINARY(divide, "fdiv")

#define PRISMOLA_X87_UNARY(NAME, OP)                                                        \
    template <bool exact>                                                                   \
    Flagged<Extended> NAME(Extended a) {                                                    \
        Extended r;                                                                         \
        Status status;                                                                      \
        beginOperation<exact>();                                                            \
        asm volatile(                                                                       \
                     "fldt %[a]\n\t" OP "\n\t"                                              \
                     "fstpt %[r]\n\t"                                                       \
                     "fnstsw %[s]"                                                          \
                     : [r] "=m"(r), [s] "=m"(status)                                        \
                     : [a] "m"(a));                                                         \
        return {r, flagsOf<exact>(status)};                                                 \
    }

PRISMOLA_X87_UNARY(squareRoot, "fsqrt")
PRISMOLA_X87_UNARY(roundOnProcessor, "frndint")

template <bool exact>
Flagged<Extended> scaleOnProcessor(Extended a, std::int32_t i) {
    Extended r;
    Status status;
    beginOperation<exact>();                                                                \
        asm volatile(
                 "fildl %[i]\n\t"
                 "fldt %[a]\n\t"
                 "fscale\n\t"
                 "fstpt %[r]\n\t"
                 "fstp %%st(0)\n\t"
                 "fnstsw %[s]"
                 : [r] "=m"(r), [s] "=m"(status)
                 : [a] "m"(a), [i] "m"(i));
    return {r, flagsOf<exact>(status)};
}

template <bool exact>
Flagged<Ordering> compareOnProcessor(Extended a, Extended b) {
    Status status;
    beginOperation<exact>();                                                                \
        asm volatile(
                 "fldt %[b]\n\t"
                 "fldt %[a]\n\t"
                 "fcompp\n\t"
                 "fnstsw %[s]"
                 : [s] "=m"(status)
                 : [a] "m"(a), [b] "m"(b));
    // C3 C2 C0 after comparing st(0) = a with st(1) = b.
    const bool c0 = status & 0x0100, c2 = status & 0x0400, c3 = status & 0x4000;
    Ordering order = c2 ? Ordering::Unordered
                   : c3 ? Ordering::Equal
                   : c0 ? Ordering::Less
                        : Ordering::Greater;
    return {order, flagsOf<exact>(status)};
}

#define PRISMOLA_X87_LOAD(NAME, TYPE, OP)                                                   \
    template <bool exact>                                                                   \
    Flagged<Extended> NAME(TYPE v) {                                                        \
        Extended r;                                                                         \
        Status status;                                                                      \
        beginOperation<exact>();                                                            \
        asm volatile(OP " %[v]\n\t"                                                        \
                     "fstpt %[r]\n\t"                                                       \
                     "fnstsw %[s]"                                                          \
                     : [r] "=m"(r), [s] "=m"(status)                                        \
                     : [v] "m"(v));                                                         \
        return {r, flagsOf<exact>(status)};                                                 \
    }

// Zeros, denormals, normals and infinities in their usual encodings order by
// sign, exponent and significand; anything else goes to the processor.
bool isCanonicalNumber(Extended x) {
    const bool leading = x.significand >> 63;
    switch (x.exponentField()) {
        case 0:
            return !leading;
        case extendedMaxExponentField:
            return x.significand == 1ULL << 63;
        default:
            return leading;
    }
}

template <bool exact>
Flagged<Ordering> compare(Extended a, Extended b) {
    if (exact || !isCanonicalNumber(a) || !isCanonicalNumber(b)) return compareOnProcessor<exact>(a, b);
    using U128 = unsigned __int128;
    const U128 ma = U128{static_cast<std::uint64_t>(a.exponentField())} << 64 | a.significand;
    const U128 mb = U128{static_cast<std::uint64_t>(b.exponentField())} << 64 | b.significand;
    if (ma == 0 && mb == 0) return {Ordering::Equal, 0};
    if (a.negative() != b.negative()) return {a.negative() ? Ordering::Less : Ordering::Greater, 0};
    if (ma == mb) return {Ordering::Equal, 0};
    return {(ma < mb) != a.negative() ? Ordering::Less : Ordering::Greater, 0};
}

PRISMOLA_X87_LOAD(loadInteger16, std::int16_t, "filds")
PRISMOLA_X87_LOAD(loadInteger32, std::int32_t, "fildl")
PRISMOLA_X87_LOAD(fromSingle, std::uint32_t, "flds")
PRISMOLA_X87_LOAD(loadDouble, std::uint64_t, "fldl")

// Integers and finite doubles convert exactly and cannot fault, so the unit
// the program runs on rebuilds them in the extended layout without the
// round trip through the processor's registers.
Extended integerAsExtended(bool negative, std::uint32_t magnitude) {
    if (magnitude == 0) return {};
    const int shift = std::countl_zero(std::uint64_t{magnitude});
    return makeExtended(negative, extendedBias + 63 - shift, std::uint64_t{magnitude} << shift);
}

template <bool exact>
Flagged<Extended> fromInteger16(std::int16_t v) {
    if constexpr (exact) return loadInteger16<true>(v);
    return {integerAsExtended(v < 0, static_cast<std::uint32_t>(v < 0 ? -v : v)), 0};
}

template <bool exact>
Flagged<Extended> fromInteger32(std::int32_t v) {
    if constexpr (exact) return loadInteger32<true>(v);
    const auto magnitude = static_cast<std::uint32_t>(v);
    return {integerAsExtended(v < 0, v < 0 ? 0u - magnitude : magnitude), 0};
}

template <bool exact>
Flagged<Extended> fromDouble(std::uint64_t bits) {
    const int field = static_cast<int>(bits >> 52 & 0x7FF);
    if (exact || field == 0x7FF) return loadDouble<exact>(bits);  // NaNs and infinities
    const bool negative = bits >> 63;
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    if (field != 0) return {makeExtended(negative, field + extendedBias - 1023, 1ULL << 63 | fraction << 11), 0};
    if (fraction == 0) return {makeExtended(negative, 0, 0), 0};
    const int shift = std::countl_zero(fraction);  // subnormal: normal in the extended format
    return {makeExtended(negative, extendedBias - 1011 - shift, fraction << shift), 0};
}

#define PRISMOLA_X87_STORE(NAME, TYPE, OP)                                                  \
    template <bool exact>                                                                   \
    Flagged<TYPE> NAME(Extended a) {                                                        \
        TYPE r;                                                                             \
        Status status;                                                                      \
        beginOperation<exact>();                                                            \
        asm volatile(                                                                       \
                     "fldt %[a]\n\t" OP " %[r]\n\t"                                         \
                     "fnstsw %[s]"                                                          \
                     : [r] "=m"(r), [s] "=m"(status)                                        \
                     : [a] "m"(a));                                                         \
        return {r, flagsOf<exact>(status)};                                                 \
    }

PRISMOLA_X87_STORE(toSingle, std::uint32_t, "fstps")
PRISMOLA_X87_STORE(storeDouble, std::uint64_t, "fstpl")
PRISMOLA_X87_STORE(storeInteger16, std::int16_t, "fistps")
PRISMOLA_X87_STORE(storeInteger32, std::int32_t, "fistpl")

// Rounding to an integer, scaling and the stores to a double or an integer
// have exactly defined results too. For normal operands whose results stay
// inside the ranges, where no flag that can fault is raised, the unit the
// program runs on computes them with integers; everything else goes to the
// processor.
bool isNormalNumber(Extended x) {
    return x.exponentField() != 0 && x.exponentField() != extendedMaxExponentField && (x.significand >> 63) != 0;
}

// |x| rounded to an integer, ties to even, for a normal x below 2^63. The
// result may be 2^63 itself (from just below it).
struct Magnitude {
    std::uint64_t quotient;  // below 2^63, or 2^63 with `carry`
    bool carry;              // the rounding reached the next power of two
};

Magnitude roundedMagnitude(Extended x) {
    const int e = x.exponentField() - extendedBias;  // -16382 ... 62
    if (e < -1) return {0, false};
    if (e == -1) return {x.significand == 1ULL << 63 ? 0u : 1u, false};
    const int dropped = 63 - e;
    std::uint64_t q = x.significand >> dropped;
    const std::uint64_t rest = x.significand & ((1ULL << dropped) - 1);
    const std::uint64_t half = 1ULL << (dropped - 1);
    if (rest > half || (rest == half && (q & 1))) ++q;
    return {q, q == 2ULL << e};
}

template <bool exact>
Flagged<Extended> roundToInteger(Extended a) {
    if (exact || !isNormalNumber(a)) return roundOnProcessor<exact>(a);
    const int e = a.exponentField() - extendedBias;
    if (e >= 63) return {a, 0};
    const Magnitude m = roundedMagnitude(a);
    if (m.quotient == 0) return {makeExtended(a.negative(), 0, 0), 0};
    const int shift = std::countl_zero(m.quotient);
    return {makeExtended(a.negative(), extendedBias + 63 - shift, m.quotient << shift), 0};
}

template <bool exact>
Flagged<Extended> scale(Extended a, std::int32_t i) {
    const std::int64_t field = std::int64_t{a.exponentField()} + i;
    if (exact || !isNormalNumber(a) || field < 1 || field >= extendedMaxExponentField)
        return scaleOnProcessor<exact>(a, i);
    return {makeExtended(a.negative(), static_cast<int>(field), a.significand), 0};
}

template <bool exact, class Integer>
Flagged<Integer> toInteger(Extended a, Flagged<Integer> (*onProcessor)(Extended)) {
    if (!exact && a.exponentField() == 0 && a.significand == 0) return {0, 0};
    if (exact || !isNormalNumber(a) || a.exponentField() - extendedBias > 62) return onProcessor(a);
    const Magnitude m = roundedMagnitude(a);
    constexpr std::uint64_t limit = std::uint64_t{1} << (8 * sizeof(Integer) - 1);
    if (m.quotient > limit - (a.negative() ? 0 : 1)) return onProcessor(a);  // out of range: invalid
    const auto magnitude = static_cast<std::int64_t>(m.quotient);
    return {static_cast<Integer>(a.negative() ? -magnitude : magnitude), 0};
}

template <bool exact>
Flagged<std::int16_t> toInteger16(Extended a) {
    return toInteger<exact>(a, storeInteger16<exact>);
}

template <bool exact>
Flagged<std::int32_t> toInteger32(Extended a) {
    return toInteger<exact>(a, storeInteger32<exact>);
}

template <bool exact>
Flagged<std::uint64_t> toDouble(Extended a) {
    const int e = a.exponentField() - extendedBias;
    if (exact || !isNormalNumber(a) || e < -1022 || e > 1023) return storeDouble<exact>(a);
    std::uint64_t q = a.significand >> 11;
    const std::uint64_t rest = a.significand & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (q & 1))) ++q;
    int field = e + 1023;
    if (q == 1ULL << 53) q >>= 1, ++field;
    if (field > 2046) return storeDouble<exact>(a);  // overflow
    const std::uint64_t sign = a.negative() ? 1ULL << 63 : 0;
    return {sign | std::uint64_t(field) << 52 | (q & ((1ULL << 52) - 1)), 0};
}

// All exceptions masked, 64-bit precision, round to nearest.
void start() {
    const std::uint16_t control = 0x037F;
    asm volatile("fninit\n\tfldcw %0" : : "m"(control));
}

void stop() { asm volatile("fninit"); }

// Sums, differences and products of normal operands are exact in 128 bits
// when the exponents lie within 63 of each other; one rounding to nearest-
// even then gives the processor's result. Results outside the normal range
// go to the processor, which also raises their flags.
using Wide = unsigned __int128;

std::optional<Extended> roundedNormal(bool negative, Wide exact, int exponent) {
    const int zeros = exact >> 64 ? std::countl_zero(static_cast<std::uint64_t>(exact >> 64))
                                  : 64 + std::countl_zero(static_cast<std::uint64_t>(exact));
    exact <<= zeros;
    exponent -= zeros;
    std::uint64_t q = static_cast<std::uint64_t>(exact >> 64);
    const auto rest = static_cast<std::uint64_t>(exact);
    if (rest > 1ULL << 63 || (rest == 1ULL << 63 && (q & 1))) {
        if (++q == 0) q = 1ULL << 63, ++exponent;
    }
    const int field = exponent + extendedBias;
    if (field < 1 || field >= extendedMaxExponentField) return std::nullopt;
    return makeExtended(negative, field, q);
}

bool isZero(Extended x) { return x.exponentField() == 0 && x.significand == 0; }

std::optional<Extended> sumOfNormals(Extended a, Extended b, bool subtract) {
    if (isZero(b) && isNormalNumber(a)) return a;  // x - 0 and x + 0 are x
    if (isZero(a) && isNormalNumber(b)) return subtract ? negated(b) : b;
    if (!isNormalNumber(a) || !isNormalNumber(b)) return std::nullopt;
    const bool negativeB = b.negative() != subtract;
    const auto key = [](Extended x) { return Wide{static_cast<std::uint64_t>(x.exponentField())} << 64 | x.significand; };
    const bool aIsBig = key(a) >= key(b);
    const Extended big = aIsBig ? a : b, small = aIsBig ? b : a;
    const bool bigNegative = aIsBig ? a.negative() : negativeB;
    const int distance = big.exponentField() - small.exponentField();
    if (distance > 63) return std::nullopt;
    const Wide x = Wide{big.significand} << 63;
    const Wide y = Wide{small.significand} << (63 - distance);
    const bool sameSign = a.negative() == negativeB;
    if (!sameSign && x == y) return makeExtended(false, 0, 0);
    return roundedNormal(bigNegative, sameSign ? x + y : x - y, big.exponentField() - extendedBias + 1);
}

template <bool exact>
Flagged<Extended> add(Extended a, Extended b) {
    if (!exact)
        if (const auto r = sumOfNormals(a, b, false)) return {*r, 0};
    return addOnProcessor<exact>(a, b);
}

template <bool exact>
Flagged<Extended> subtract(Extended a, Extended b) {
    if (!exact)
        if (const auto r = sumOfNormals(a, b, true)) return {*r, 0};
    return subtractOnProcessor<exact>(a, b);
}

template <bool exact>
Flagged<Extended> multiply(Extended a, Extended b) {
    if (!exact && isNormalNumber(a) && isNormalNumber(b)) {
        const int exponent = a.exponentField() + b.exponentField() - 2 * extendedBias + 1;
        if (const auto r = roundedNormal(a.negative() != b.negative(), Wide{a.significand} * b.significand, exponent))
            return {*r, 0};
    }
    return multiplyOnProcessor<exact>(a, b);
}

template <bool exact>
constexpr ArithmeticUnit unit{
    exact ? "processor, exact flags" : "processor",
    add<exact>, subtract<exact>, multiply<exact>, divide<exact>, squareRoot<exact>,
    roundToInteger<exact>, scale<exact>, compare<exact>, fromInteger16<exact>, fromInteger32<exact>,
    fromSingle<exact>, fromDouble<exact>, toSingle<exact>, toDouble<exact>, toInteger16<exact>,
    toInteger32<exact>, start, stop,
};

}  // namespace

const ArithmeticUnit* processorArithmetic() { return &unit<true>; }
const ArithmeticUnit* processorRunArithmetic() { return &unit<false>; }

}  // namespace prismola

#else

namespace prismola {
const ArithmeticUnit* processorArithmetic() { return nullptr; }
const ArithmeticUnit* processorRunArithmetic() { return nullptr; }
}  // namespace prismola

#endif
