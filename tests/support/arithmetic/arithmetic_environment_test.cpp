// Not a test of its own: every test program starts the arithmetic before
// its first test, as the start-up does before anything computes, so that
// the tests of single parts find a unit. Tests that start it otherwise
// (with NO87) start it again as here when they are done.
#include <gtest/gtest.h>

#include "support/arithmetic/arithmetic.hpp"

namespace prismola {
namespace {

class StartedArithmetic final : public ::testing::Environment {
public:
    void SetUp() override { (void)startArithmetic({}); }
};

[[maybe_unused]] ::testing::Environment* const startedArithmetic =
    ::testing::AddGlobalTestEnvironment(new StartedArithmetic);

}  // namespace
}  // namespace prismola
