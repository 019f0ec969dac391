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
// exponent word is zero in every Extended. The other results fill theirs.
inline Extended settled(Extended r) {
    r.signExponent &= 0xFFFF;
    return r;
}
template <class Result>
Result settled(Result r) {
    return r;
}

// Every operation is one block of this form: CODE loads the operands,
// computes and stores the result to %[r], and the status word follows; the
// flags are those of the whole block. CODE uses at most two registers,
// declared clobbered ("st", "st(1)"), and leaves the register stack empty
// again, so nothing the compiler keeps there is lost. PARAMETERS are the
// function's, INPUTS the block's memory operands, both in parentheses.
#define PRISMOLA_X87_LIST(...) __VA_ARGS__
#define PRISMOLA_X87_OPERATION(NAME, RESULT, PARAMETERS, INPUTS, CODE) \
    template <bool exact>                                              \
    Flagged<RESULT> NAME PARAMETERS {                                  \
        RESULT r;                                                      \
        Status status;                                                 \
        beginOperation<exact>();                                       \
        asm volatile(CODE "\n\tfnstsw %[status]"                       \
                     : [r] "=m"(r), [status] "=m"(status)              \
                     : PRISMOLA_X87_LIST INPUTS                        \
                     : "st", "st(1)");                                 \
        return {settled(r), flagsOf<exact>(status)};                   \
    }

// AT&T operand order: "OP src, dest" computes dest = dest OP src, except
// that for fsub and fdiv with a destination other than %st the GNU
// assembler swaps the direction (AT&T "fsubp %st, %st(1)" is Intel
// "fsubrp st(1), st": st(1) = st(0) - st(1)). Each such form below says
// what it computes.

// st(0) = a, st(1) = b; "OP %st(1), %st" computes st(0) = st(0) OP st(1)
// (destination %st: not swapped); the last instruction pops b.
#define PRISMOLA_X87_BINARY(NAME, OP)                                                          \
    PRISMOLA_X87_OPERATION(NAME, Extended, (Extended a, Extended b), ([a] "m"(a), [b] "m"(b)), \
                           "fldt %[b]\n\tfldt %[a]\n\t" OP " %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)")

PRISMOLA_X87_BINARY(add, "fadd")
PRISMOLA_X87_BINARY(subtract, "fsub")
PRISMOLA_X87_BINARY(multiply, "fmul")
PRISMOLA_X87_BINARY(divide, "fdiv")

// One operand loaded with LOAD, the instruction OP on it (if any), the
// result stored with STORE.
#define PRISMOLA_X87_UNARY(NAME, RESULT, OPERAND, LOAD, OP, STORE) \
    PRISMOLA_X87_OPERATION(NAME, RESULT, (OPERAND a), ([a] "m"(a)), LOAD " %[a]\n\t" OP STORE " %[r]")

PRISMOLA_X87_UNARY(squareRoot, Extended, Extended, "fldt", "fsqrt\n\t", "fstpt")
PRISMOLA_X87_UNARY(roundToInteger, Extended, Extended, "fldt", "frndint\n\t", "fstpt")
PRISMOLA_X87_UNARY(fromInteger16, Extended, std::int16_t, "filds", "", "fstpt")
PRISMOLA_X87_UNARY(fromInteger32, Extended, std::int32_t, "fildl", "", "fstpt")
PRISMOLA_X87_UNARY(fromDouble, Extended, std::uint64_t, "fldl", "", "fstpt")
PRISMOLA_X87_UNARY(toDouble, std::uint64_t, Extended, "fldt", "", "fstpl")
PRISMOLA_X87_UNARY(toInteger16, std::int16_t, Extended, "fldt", "", "fistps")
PRISMOLA_X87_UNARY(toInteger32, std::int32_t, Extended, "fldt", "", "fistpl")

// st(0) = a, st(1) = i; fscale computes st(0) = a * 2^trunc(st(1)).
PRISMOLA_X87_OPERATION(scale, Extended, (Extended a, std::int32_t i), ([a] "m"(a), [i] "m"(i)),
                       "fildl %[i]\n\tfldt %[a]\n\tfscale\n\tfstpt %[r]\n\tfstp %%st(0)")

// fcompp compares st(0) = a with st(1) = b and pops both; the result is the
// status word itself, whose C3 C2 C0 tell the order (the block stores it
// once more for the flags).
PRISMOLA_X87_OPERATION(compareStatus, Status, (Extended a, Extended b), ([a] "m"(a), [b] "m"(b)),
                       "fldt %[b]\n\tfldt %[a]\n\tfcompp\n\tfnstsw %[r]")

template <bool exact>
Flagged<Ordering> compare(Extended a, Extended b) {
    const auto [status, flags] = compareStatus<exact>(a, b);
    const bool c0 = status & 0x0100, c2 = status & 0x0400, c3 = status & 0x4000;
    return {c2 ? Ordering::Unordered : c3 ? Ordering::Equal : c0 ? Ordering::Less : Ordering::Greater, flags};
}

// The steps of ck c - sqrt((1 - s) d) in the registers, one look at the
// status word at the end.
PRISMOLA_X87_OPERATION(productMinusRoot, std::uint64_t, (std::uint64_t ck, std::uint64_t c, Extended s, Extended d),
                       ([ck] "m"(ck), [c] "m"(c), [s] "m"(s), [d] "m"(d)),
                       "fldt %[s]\n\t"
                       "fld1\n\t"
                       "fsubp %%st, %%st(1)\n\t"  // swapped: st(1) = st(0) - st(1) = 1 - s, pop
                       "fldt %[d]\n\t"
                       "fmulp %%st, %%st(1)\n\t"  // st(1) = (1 - s) d, pop
                       "fsqrt\n\t"
                       "fldl %[ck]\n\t"
                       "fmull %[c]\n\t"
                       "fsubp %%st, %%st(1)\n\t"  // swapped: st(1) = st(0) - st(1) = ck c - root, pop
                       "fstpl %[r]")

#undef PRISMOLA_X87_UNARY
#undef PRISMOLA_X87_BINARY
#undef PRISMOLA_X87_OPERATION
#undef PRISMOLA_X87_LIST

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
    fromDouble<exact>,
    toDouble<exact>,
    toInteger16<exact>,
    toInteger32<exact>,
    productMinusRoot<exact>,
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
