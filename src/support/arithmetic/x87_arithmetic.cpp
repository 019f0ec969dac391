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
// The easy operands never get here: the checked operations take them first.
#include "support/arithmetic/arithmetic_unit.hpp"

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

// fstpt writes the 10 bytes of the format; the rest of the sign and
// exponent word is zero in every Extended.
inline Extended settled(Extended r) {
    r.signExponent &= 0xFFFF;
    return r;
}

// Each block declares the registers it pushes ("st", "st(1)") as clobbered
// and leaves the register stack empty again, so nothing the compiler keeps
// there is lost.
//
// AT&T operand order: "OP src, dest" computes dest = dest OP src, except
// that for fsub and fdiv with a destination other than %st the GNU
// assembler swaps the direction (AT&T "fsubp %st, %st(1)" is Intel
// "fsubrp st(1), st": st(1) = st(0) - st(1)). Each such form below says
// what it computes.

// st(0) = a, st(1) = b; "OP %st(1), %st" computes st(0) = st(0) OP st(1)
// (destination %st: not swapped).
#define PRISMOLA_X87_BINARY(NAME, OP)                \
    template <bool exact>                            \
    Flagged<Extended> NAME(Extended a, Extended b) { \
        Extended r;                                  \
        Status status;                               \
        beginOperation<exact>();                     \
        asm volatile(                                \
            "fldt %[b]\n\t"                          \
            "fldt %[a]\n\t" OP                       \
            " %%st(1), %%st\n\t"                     \
            "fstpt %[r]\n\t"                         \
            "fstp %%st(0)\n\t"                       \
            "fnstsw %[s]"                            \
            : [r] "=m"(r), [s] "=m"(status)          \
            : [a] "m"(a), [b] "m"(b)                 \
            : "st", "st(1)");                        \
        return {settled(r), flagsOf<exact>(status)}; \
    }

PRISMOLA_X87_BINARY(add, "fadd")
PRISMOLA_X87_BINARY(subtract, "fsub")
PRISMOLA_X87_BINARY(multiply, "fmul")
PRISMOLA_X87_BINARY(divide, "fdiv")

#define PRISMOLA_X87_UNARY(NAME, OP)                 \
    template <bool exact>                            \
    Flagged<Extended> NAME(Extended a) {             \
        Extended r;                                  \
        Status status;                               \
        beginOperation<exact>();                     \
        asm volatile("fldt %[a]\n\t" OP              \
                     "\n\t"                          \
                     "fstpt %[r]\n\t"                \
                     "fnstsw %[s]"                   \
                     : [r] "=m"(r), [s] "=m"(status) \
                     : [a] "m"(a)                    \
                     : "st");                        \
        return {settled(r), flagsOf<exact>(status)}; \
    }

PRISMOLA_X87_UNARY(squareRoot, "fsqrt")
PRISMOLA_X87_UNARY(roundToInteger, "frndint")

template <bool exact>
Flagged<Extended> scale(Extended a, std::int32_t i) {
    Extended r;
    Status status;
    beginOperation<exact>();
    asm volatile(
        "fildl %[i]\n\t"
        "fldt %[a]\n\t"
        "fscale\n\t"
        "fstpt %[r]\n\t"
        "fstp %%st(0)\n\t"
        "fnstsw %[s]"
        : [r] "=m"(r), [s] "=m"(status)
        : [a] "m"(a), [i] "m"(i)
        : "st", "st(1)");
    return {settled(r), flagsOf<exact>(status)};
}

template <bool exact>
Flagged<Ordering> compare(Extended a, Extended b) {
    Status status;
    beginOperation<exact>();
    asm volatile(
        "fldt %[b]\n\t"
        "fldt %[a]\n\t"
        "fcompp\n\t"
        "fnstsw %[s]"
        : [s] "=m"(status)
        : [a] "m"(a), [b] "m"(b)
        : "st", "st(1)");
    // C3 C2 C0 after comparing st(0) = a with st(1) = b.
    const bool c0 = status & 0x0100, c2 = status & 0x0400, c3 = status & 0x4000;
    Ordering order = c2 ? Ordering::Unordered : c3 ? Ordering::Equal : c0 ? Ordering::Less : Ordering::Greater;
    return {order, flagsOf<exact>(status)};
}

#define PRISMOLA_X87_LOAD(NAME, TYPE, OP)            \
    template <bool exact>                            \
    Flagged<Extended> NAME(TYPE v) {                 \
        Extended r;                                  \
        Status status;                               \
        beginOperation<exact>();                     \
        asm volatile(OP                              \
                     " %[v]\n\t"                     \
                     "fstpt %[r]\n\t"                \
                     "fnstsw %[s]"                   \
                     : [r] "=m"(r), [s] "=m"(status) \
                     : [v] "m"(v)                    \
                     : "st");                        \
        return {settled(r), flagsOf<exact>(status)}; \
    }

PRISMOLA_X87_LOAD(fromInteger16, std::int16_t, "filds")
PRISMOLA_X87_LOAD(fromInteger32, std::int32_t, "fildl")
PRISMOLA_X87_LOAD(fromSingle, std::uint32_t, "flds")
PRISMOLA_X87_LOAD(fromDouble, std::uint64_t, "fldl")

#define PRISMOLA_X87_STORE(NAME, TYPE, OP)           \
    template <bool exact>                            \
    Flagged<TYPE> NAME(Extended a) {                 \
        TYPE r;                                      \
        Status status;                               \
        beginOperation<exact>();                     \
        asm volatile("fldt %[a]\n\t" OP              \
                     " %[r]\n\t"                     \
                     "fnstsw %[s]"                   \
                     : [r] "=m"(r), [s] "=m"(status) \
                     : [a] "m"(a)                    \
                     : "st");                        \
        return {r, flagsOf<exact>(status)};          \
    }

PRISMOLA_X87_STORE(toSingle, std::uint32_t, "fstps")
PRISMOLA_X87_STORE(toDouble, std::uint64_t, "fstpl")
PRISMOLA_X87_STORE(toInteger16, std::int16_t, "fistps")
PRISMOLA_X87_STORE(toInteger32, std::int32_t, "fistpl")

// The steps of ck c - sqrt((1 - s) d) in the registers, one look at the
// status word at the end.
template <bool exact>
Flagged<std::uint64_t> rowDifference(std::uint64_t ck, std::uint64_t c, Extended s, Extended d) {
    std::uint64_t r;
    Status status;
    beginOperation<exact>();
    asm volatile(
        "fldt %[s]\n\t"
        "fld1\n\t"
        "fsubp %%st, %%st(1)\n\t"  // swapped: st(1) = st(0) - st(1) = 1 - s, pop
        "fldt %[d]\n\t"
        "fmulp %%st, %%st(1)\n\t"  // st(1) = (1 - s) d, pop
        "fsqrt\n\t"
        "fldl %[ck]\n\t"
        "fmull %[c]\n\t"
        "fsubp %%st, %%st(1)\n\t"  // swapped: st(1) = st(0) - st(1) = ck c - root, pop
        "fstpl %[r]\n\t"
        "fnstsw %[st]"
        : [r] "=m"(r), [st] "=m"(status)
        : [ck] "m"(ck), [c] "m"(c), [s] "m"(s), [d] "m"(d)
        : "st", "st(1)");
    return {r, flagsOf<exact>(status)};
}

// All exceptions masked, 64-bit precision, round to nearest. fninit empties
// every register.
void start() {
    const std::uint16_t control = 0x037F;
    asm volatile("fninit\n\tfldcw %0"
                 :
                 : "m"(control)
                 : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
}

void stop() { asm volatile("fninit" : : : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"); }

template <bool exact>
constexpr ArithmeticUnit unit{
    exact ? "processor, exact flags" : "processor",
    add<exact>,
    subtract<exact>,
    multiply<exact>,
    divide<exact>,
    squareRoot<exact>,
    roundToInteger<exact>,
    scale<exact>,
    compare<exact>,
    fromInteger16<exact>,
    fromInteger32<exact>,
    fromSingle<exact>,
    fromDouble<exact>,
    toSingle<exact>,
    toDouble<exact>,
    toInteger16<exact>,
    toInteger32<exact>,
    rowDifference<exact>,
    start,
    stop,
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
