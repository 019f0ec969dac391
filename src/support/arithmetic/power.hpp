// y to the power x, evaluated as 2^(x * log2 y) with the two correctly
// rounded primitives, under a working control word that masks overflow,
// underflow and inexact for the duration of the operation.
#pragma once

#include "support/arithmetic/extended.hpp"

namespace prismola {

Extended power(Extended y, Extended x);

// power(y, 2) with the same result bits, by integer steps where they stay
// in range: the square of every row of the table.
Extended powerSquare(Extended y);

}  // namespace prismola
