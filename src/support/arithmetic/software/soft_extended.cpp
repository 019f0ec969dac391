// Our own 80-bit arithmetic, for machines without the processor's and for
// runs with NO87: the same results and flags as the processor's unit for
// every operand, odd encodings included (soft_extended_parts.hpp says how
// those are treated). It keeps no state: each operation reports its own
// flags, so starting and stopping it does nothing.
#include "support/arithmetic/software/soft_extended_ops.hpp"

namespace prismola {
namespace {

void nothing() {}

constexpr ArithmeticUnit unit{
    "software",
    soft::add,
    soft::subtract,
    soft::multiply,
    soft::divide,
    soft::squareRoot,
    soft::roundToInteger,
    soft::scale,
    soft::compare,
    soft::fromInteger16,
    soft::fromInteger32,
    soft::fromDouble,
    soft::toDouble,
    soft::toInteger16,
    soft::toInteger32,
    nullptr,
    nothing,
    nothing,
};

}  // namespace

const ArithmeticUnit* softwareArithmeticUnit() { return &unit; }

}  // namespace prismola
