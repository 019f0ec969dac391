/*
 * Converts doubles, divides and subtracts them, and compares the converted-back results exactly.
 */
#include <gtest/gtest.h>
#include "support/arithmetic.hpp"
using namespace prismola;
TEST(Arithmetic, Basic) {
  EXPECT_EQ(toDouble(fromDouble(60.0) / fromDouble(2.0)), 30.0);
  EXPECT_EQ(toDouble(fromDouble(60.0) - fromDouble(2.0)), 58.0);
}
