/*
 * Forwards both power primitives to their reference versions, arguments and results unchanged.
 */
#include "platform/power_primitives.hpp"

namespace prismola {

Extended mulLog2(Extended x, Extended y) { return mulLog2Reference(x, y); }
Extended exp2Minus1(Extended f) { return exp2Minus1Reference(f); }

}  // namespace prismola
