// The seam between the arithmetic the program is written against and the
// arithmetic that carries it out: the processor's 80-bit unit or our own
// software one. Every operation rounds to nearest-even at 64-bit precision
// (the only setting the program uses) and reports the exception flags it
// raised; what a flag means for the run is decided above the seam.
#pragma once

#include <cstdint>

#include "support/arithmetic/extended.hpp"

namespace prismola {

// Exception flags, in the bit positions of the processor's status word and
// of the masks in the control word.
enum ExceptionFlag : std::uint8_t {
    InvalidFlag = 0x01,
    DenormalFlag = 0x02,
    ZeroDivideFlag = 0x04,
    OverflowFlag = 0x08,
    UnderflowFlag = 0x10,
    InexactFlag = 0x20,
};

template <class T>
struct Flagged {
    T value;
    std::uint8_t flags;
};

enum class Ordering : std::uint8_t { Less, Equal, Greater, Unordered };

struct ArithmeticUnit {
    const char* name;
    Flagged<Extended> (*add)(Extended, Extended);
    Flagged<Extended> (*subtract)(Extended, Extended);
    Flagged<Extended> (*multiply)(Extended, Extended);
    Flagged<Extended> (*divide)(Extended, Extended);
    Flagged<Extended> (*squareRoot)(Extended);
    Flagged<Extended> (*roundToInteger)(Extended);       // ties to even
    Flagged<Extended> (*scale)(Extended, std::int32_t);  // x * 2^i
    Flagged<Ordering> (*compare)(Extended, Extended);    // any NaN: unordered, invalid
    Flagged<Extended> (*fromInteger16)(std::int16_t);
    Flagged<Extended> (*fromInteger32)(std::int32_t);
    Flagged<Extended> (*fromDouble)(std::uint64_t bits);
    Flagged<std::uint64_t> (*toDouble)(Extended);
    Flagged<std::int16_t> (*toInteger16)(Extended);  // out of range: 0x8000, invalid
    Flagged<std::int32_t> (*toInteger32)(Extended);  // out of range: 0x80000000, invalid
    // a * b - sqrt((1 - s) * d) for doubles a and b, stored to a double,
    // each step rounded as on its own, with the flags of all steps; null
    // where the steps one by one cost no more.
    Flagged<std::uint64_t> (*productMinusRoot)(std::uint64_t a, std::uint64_t b, Extended s, Extended d);
    void (*start)();
    void (*stop)();
};

// The processor's unit, reporting all six flags of every operation; null
// where the machine has no 80-bit format.
const ArithmeticUnit* processorArithmetic();
// The same unit as the program runs on it: the same results, but only the
// flags that can fault (invalid, zero divide, overflow) are reported.
const ArithmeticUnit* processorRunArithmetic();
// Our own software unit, on every machine: the same results and flags.
const ArithmeticUnit* softwareArithmeticUnit();

}  // namespace prismola
