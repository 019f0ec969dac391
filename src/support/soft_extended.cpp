/*
 * Supplies no software unit: the result is always null.
 */
#include "support/arithmetic_unit.hpp"

namespace prismola {
const ArithmeticUnit* softwareArithmeticUnit() { return nullptr; }
}  // namespace prismola
