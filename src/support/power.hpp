// y to the power x, evaluated as 2^(x * log2 y) with the two correctly
// rounded primitives, under a working control word that masks overflow,
// underflow and inexact for the duration of the operation.
#pragma once

#include "platform/extended.hpp"

namespace prismola {

Extended power(Extended y, Extended x);

}  // namespace prismola
