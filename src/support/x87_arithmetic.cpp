// The processor's 80-bit unit. Each operation is one block of inline code
// that clears the flags, loads, computes, stores and reads the status word,
// so the compiler can neither fold nor move an operation or its flags.
// The unit runs with every exception masked; faults are found from the flags.
#include "support/arithmetic_unit.hpp"

#if defined(__x86_64__) || defined(__i386__)
#define PRISMOLA_HAVE_X87 1
#endif

#if PRISMOLA_HAVE_X87 && !PRISMOLA_FORCE_SOFTWARE_ARITHMETIC

namespace prismola {
namespace {

using Status = std::uint16_t;

std::uint8_t flagsOf(Status status) { return static_cast<std::uint8_t>(status & 0x3F); }

// st(0) = a, st(1) = b; OP computes st(0) = st(0) op st(1).
#define PRISMOLA_X87_BINARY(NAME, OP)                                             \
    Flagged<Extended> NAME(Extended a, Extended b) {                                \
        Extended r;                                                                \
        Status status;                                                             \
        asm volatile("fnclex\n\t"                                                  \
                     "fldt %[b]\n\t"                                               \
                     "fldt %[a]\n\t" OP " %%st(1), %%st\n\t"                       \
                     "fstpt %[r]\n\t"                                              \
                     "fstp %%st(0)\n\t"                                            \
                     "fnstsw %[s]"                                                 \
                     : [r] "=m"(r), [s] "=m"(status)                               \
                     : [a] "m"(a), [b] "m"(b));                                    \
        return {r, flagsOf(status)};                                               \
    }

PRISMOLA_X87_BINARY(add, "fadd")
PRISMOLA_X87_BINARY(subtract, "fsub")
PRISMOLA_X87_BINARY(multiply, "fmul")
PRISMOLA_X87_BINARY(divide, "fdiv")

#define PRISMOLA_X87_UNARY(NAME, OP)                                                \
    Flagged<Extended> NAME(Extended a) {                                            \
        Extended r;                                                                \
        Status status;                                                             \
        asm volatile("fnclex\n\t"                                                  \
                     "fldt %[a]\n\t" OP "\n\t"                                     \
                     "fstpt %[r]\n\t"                                              \
                     "fnstsw %[s]"                                                 \
                     : [r] "=m"(r), [s] "=m"(status)                               \
                     : [a] "m"(a));                                                \
        return {r, flagsOf(status)};                                               \
    }

PRISMOLA_X87_UNARY(squareRoot, "fsqrt")
PRISMOLA_X87_UNARY(roundToInteger, "frndint")

Flagged<Extended> scale(Extended a, std::int32_t i) {
    Extended r;
    Status status;
    asm volatile("fnclex\n\t"
                 "fildl %[i]\n\t"
                 "fldt %[a]\n\t"
                 "fscale\n\t"
                 "fstpt %[r]\n\t"
                 "fstp %%st(0)\n\t"
                 "fnstsw %[s]"
                 : [r] "=m"(r), [s] "=m"(status)
                 : [a] "m"(a), [i] "m"(i));
    return {r, flagsOf(status)};
}

Flagged<Ordering> compare(Extended a, Extended b) {
    Status status;
    asm volatile("fnclex\n\t"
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
    return {order, flagsOf(status)};
}

#define PRISMOLA_X87_LOAD(NAME, TYPE, OP)                                           \
    Flagged<Extended> NAME(TYPE v) {                                                \
        Extended r;                                                                \
        Status status;                                                             \
        asm volatile("fnclex\n\t" OP " %[v]\n\t"                                   \
                     "fstpt %[r]\n\t"                                              \
                     "fnstsw %[s]"                                                 \
                     : [r] "=m"(r), [s] "=m"(status)                               \
                     : [v] "m"(v));                                                \
        return {r, flagsOf(status)};                                               \
    }

PRISMOLA_X87_LOAD(fromInteger16, std::int16_t, "filds")
PRISMOLA_X87_LOAD(fromInteger32, std::int32_t, "fildl")
PRISMOLA_X87_LOAD(fromSingle, std::uint32_t, "flds")
PRISMOLA_X87_LOAD(fromDouble, std::uint64_t, "fldl")

#define PRISMOLA_X87_STORE(NAME, TYPE, OP)                                          \
    Flagged<TYPE> NAME(Extended a) {                                                \
        TYPE r;                                                                    \
        Status status;                                                             \
        asm volatile("fnclex\n\t"                                                  \
                     "fldt %[a]\n\t" OP " %[r]\n\t"                                \
                     "fnstsw %[s]"                                                 \
                     : [r] "=m"(r), [s] "=m"(status)                               \
                     : [a] "m"(a));                                                \
        return {r, flagsOf(status)};                                               \
    }

PRISMOLA_X87_STORE(toSingle, std::uint32_t, "fstps")
PRISMOLA_X87_STORE(toDouble, std::uint64_t, "fstpl")
PRISMOLA_X87_STORE(toInteger16, std::int16_t, "fistps")
PRISMOLA_X87_STORE(toInteger32, std::int32_t, "fistpl")

// All exceptions masked, 64-bit precision, round to nearest.
void start() {
    const std::uint16_t control = 0x037F;
    asm volatile("fninit\n\tfldcw %0" : : "m"(control));
}

void stop() { asm volatile("fninit"); }

constexpr ArithmeticUnit unit{
    "processor", add, subtract, multiply, divide, squareRoot, roundToInteger, scale, compare,
    fromInteger16, fromInteger32, fromSingle, fromDouble, toSingle, toDouble, toInteger16,
    toInteger32, start, stop,
};

}  // namespace

const ArithmeticUnit* processorArithmetic() { return &unit; }

}  // namespace prismola

#else

namespace prismola {
const ArithmeticUnit* processorArithmetic() { return nullptr; }
}  // namespace prismola

#endif
