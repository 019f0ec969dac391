/*
 * Checks the chain from the input n to a table of cosines: stepAngle gives 60 / 2^n degrees,
 * rowCount the number of such steps in 90 degrees, and stepCosine the start of a recurrence that
 * stepSine and nextCosine carry on row by row. Results are compared exactly, mostly as bit
 * patterns, because the expected tables include the rounding errors. Faults arrive as numbers
 * through raisedError, and a sweep over all 16-bit inputs pins down which step raises which.
 */
#include "app/cosine_table.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>

#include "error_capture.hpp"

namespace prismola {
namespace {

using testing::raisedError;

// Comparing bits shows a difference in the last place and also tells -0.0 from 0.0, which == does
// not.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The rows of a table, k = 2 ... m, by the recurrence.
std::map<int, double> rows(std::int16_t n) {
    // Row 1 is c itself and is not stored, so the map holds m - 1 entries and is empty for m below
    // 2. Each row is computed from the one before, so rounding errors accumulate and no row can be
    // skipped.
    const double c = stepCosine(n);
    const std::int16_t m = rowCount(stepAngle(n));
    std::map<int, double> result;
    double ck = c;
    const StepSine step = stepSine(c);
    for (int k = 2; k <= m; ++k) result[k] = ck = nextCosine(ck, c, step);
    return result;
}

// One sampled row: its number and the exact bits of its cosine.
struct Row {
    int k;
    std::uint64_t cosine;
};

struct TableCase {
    std::int16_t n;
    std::uint64_t c;
    double w;
    std::int16_t m;
    std::vector<Row> rows;
};

TEST(CosineTable, SmallTablesAreExact) {
    // The errors are part of the expectation: 30 degrees is ...4CAA as the step of n = 1 but
    // ...4CAB as row 2 of n = 2, and the rows at 90 degrees end near zero, not at it.
    const TableCase cases[] = {
        {0, 0x3FE0000000000000, 60, 2, {{2, 0xBFE0000000000000}}},
        {1, 0x3FEBB67AE8584CAA, 30, 3, {{2, 0x3FDFFFFFFFFFFFFD}, {3, 0xBCB5168000000000}}},
        {2,
         0x3FEEE8DD4748BF15,
         15,
         6,
         {{2, 0x3FEBB67AE8584CAB},
          {3, 0x3FE6A09E667F3BCE},
          {4, 0x3FE0000000000003},
          {5, 0x3FD0907DC1930699},
          {6, 0x3CC5546000000000}}},
        {3,
         0x3FEFB9EA92EC689B,
         7.5,
         12,
         {{2, 0x3FEEE8DD4748BF14},
          {3, 0x3FED906BCF328D44},
          {4, 0x3FEBB67AE8584CA7},
          {6, 0x3FE6A09E667F3BC5},
          // clang-format off
          {8, 0x3FDFFFFFFFFFFFE7}, {11, 0x3FC0B5150F6DA27E}, {12, 0xBCE6D7F800000000}}},
        // clang-format on
        {4,
         0x3FEFEE75D62A9C46,
         3.75,
         24,
         {{2, 0x3FEFB9EA92EC689A},
          {3, 0x3FEF6297CFF75CAE},
          {8, 0x3FEBB67AE8584C9C},
          {16, 0x3FDFFFFFFFFFFF9B},
          // clang-format off
          {22, 0x3FC0B5150F6DA191}, {23, 0x3FB0BE426D1977EA}, {24, 0xBD060A1900000000}}},
        // clang-format on
    };
    for (const TableCase& t : cases) {
        SCOPED_TRACE(t.n);
        EXPECT_EQ(bits(stepCosine(t.n)), t.c);
        EXPECT_EQ(stepAngle(t.n), t.w);
        EXPECT_EQ(rowCount(t.w), t.m);
        const auto table = rows(t.n);
        // A row missing from the table makes at() throw, which fails the test.
        for (const Row& r : t.rows) EXPECT_EQ(bits(table.at(r.k)), r.cosine) << "k = " << r.k;
        EXPECT_EQ(rowAngle(t.m, t.w), t.w * t.m);
    }
}

TEST(CosineTable, StepAngleOfSmallInputsIsExact) {
    for (std::int16_t n = -5; n <= 20; ++n) EXPECT_EQ(stepAngle(n), std::ldexp(60.0, -n)) << n;
    EXPECT_EQ(rowCount(7.5), 12);
    EXPECT_EQ(rowCount(90), 1);
}

TEST(CosineTable, StepCosineRoundsTwice) {
    EXPECT_EQ(bits(stepCosine(25)), 0x3FEFFFFFFFFFFFFCULL);  // 1 - 4 * 2^-53, not 1 - 5 * 2^-53
    EXPECT_EQ(stepCosine(27), 1.0);
    EXPECT_EQ(stepCosine(32767), 1.0);
    // Negative n gives the same cosine as n = 0, although the angle goes on doubling.
    EXPECT_EQ(stepCosine(-5), 0.5);
    EXPECT_EQ(stepAngle(25), 60 * 0x1p-25);
}

TEST(CosineTable, StepAngleAtTheEdgesOfTheRanges) {
    EXPECT_EQ(stepAngle(1027), 60 * 0x1p-1027);
    // 60 * 2^-1080 is 0.9375 of the smallest subnormal and rounds up to it; one n further it is
    // 0.46875 and rounds to zero.
    EXPECT_EQ(stepAngle(1080), 0x1p-1074);
    EXPECT_EQ(stepAngle(1081), 0.0);
    EXPECT_EQ(stepAngle(16384), 0.0);
    EXPECT_EQ(stepAngle(-1018), std::ldexp(1.875, 1023));
    // The count is rounded: 90 / 120 = 0.75 gives 1.
    EXPECT_EQ(rowCount(stepAngle(-1)), 1);
    EXPECT_EQ(rowCount(stepAngle(-1018)), 0);
    EXPECT_EQ(rowCount(stepAngle(14)), 24576);
}

// Every n the line input can deliver ends in a table or in its own fault,
// raised by the operation the dialogue expects it from.
TEST(CosineTable, EveryInputEndsInATableOrItsFault) {
    enum class Fault { None, StepAngle6, StepAngle11, RowCount6, RowCount11 };
    // The limits follow from the ranges: n = 15 would need 49152 rows, more than 16 bits hold;
    // from 1081 the angle is zero and cannot divide 90; below -1018 the angle exceeds a double.
    auto expected = [](int n) {
        if (n >= 1081) return Fault::RowCount11;
        if (n >= 15) return Fault::RowCount6;
        if (n >= -1018) return Fault::None;
        if (n >= -16445) return Fault::StepAngle6;
        return Fault::StepAngle11;
    };
    // The counter is an int because a 16-bit one could never pass 32767 to end the loop.
    for (int n = -32768; n <= 32767; ++n) {
        const auto n16 = static_cast<std::int16_t>(n);
        const double c = stepCosine(n16);
        ASSERT_TRUE(c > 0 && c <= 1) << n;
        double w = 0;
        const auto angleError = raisedError([&] { w = stepAngle(n16); });
        Fault got = Fault::None;
        if (angleError) {
            got = *angleError == 6 ? Fault::StepAngle6 : *angleError == 11 ? Fault::StepAngle11 : Fault::None;
            ASSERT_TRUE(*angleError == 6 || *angleError == 11) << n;
        } else {
            // The rows are counted only when the angle raised no fault; otherwise w would still be
            // its initial 0.
            std::int16_t m = 0;
            const auto countError = raisedError([&] { m = rowCount(w); });
            if (countError) {
                ASSERT_TRUE(*countError == 6 || *countError == 11) << n;
                got = *countError == 6 ? Fault::RowCount6 : Fault::RowCount11;
            } else {
                // From n = 1 the count is exact, as 3 << 13 = 24576 for n = 14. Below that it is
                // rounded: 1.5 to 2, 0.75 to 1, and 0.375 or less to 0.
                ASSERT_EQ(m, n >= 1 ? 3 << (n - 1) : n == 0 ? 2 : n == -1 ? 1 : 0) << n;
            }
        }
        ASSERT_EQ(got, expected(n)) << n;
    }
}

// The full tables: no fault in any row, the last row at 90 degrees, every
// cosine within [-1, 1].
TEST(CosineTable, FullTablesRunWithoutFaults) {
    // Starts at 1 because the two rows of n = 0 end at 120 degrees, not 90.
    for (std::int16_t n = 1; n <= 14; ++n) {
        const double w = stepAngle(n);
        const std::int16_t m = rowCount(w);
        std::map<int, double> table;
        ASSERT_FALSE(raisedError([&] { table = rows(n); })) << n;
        ASSERT_EQ(static_cast<int>(table.size()), m - 1);
        EXPECT_EQ(rowAngle(m, w), 90.0);
        for (const auto& [k, ck] : table) ASSERT_LE(std::abs(ck), 1.0) << n << " " << k;
        EXPECT_LT(std::abs(table.at(m)), 1e-8) << n;  // only rounding noise left at 90 degrees
    }
}

}  // namespace
}  // namespace prismola
