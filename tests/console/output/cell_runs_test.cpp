// The word-at-a-time forms of the text screen's runs of cells, and of the
// test for control bytes in print output, against their plain forms on
// random input: every length and offset around the word, every byte and
// attribute, and no cell written beyond the run.
#include "console/output/cell_runs.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/output/bytes_below.hpp"

namespace prismola {
namespace {

constexpr Cell guard{0xEE, 0xEE};

TEST(CellRuns, FastFormsWriteWhatThePlainOnesWrite) {
    std::mt19937_64 random(28);
    for (int i = 0; i < 20000; ++i) {
        const auto offset = static_cast<std::size_t>(random() % 8), count = static_cast<std::size_t>(random() % 40);
        const auto attribute = static_cast<TextAttribute>(random());
        std::string bytes(count, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        std::vector<Cell> fast(64, guard), plain(64, guard);
        putCells(fast.data() + offset, bytes, attribute);
        putCellsPlain(plain.data() + offset, bytes, attribute);
        ASSERT_EQ(fast, plain) << "put " << count << " at " << offset;
        const Cell value{static_cast<std::uint8_t>(random()), attribute};
        fillCells(fast.data() + offset, count, value);
        fillCellsPlain(plain.data() + offset, count, value);
        ASSERT_EQ(fast, plain) << "fill " << count << " at " << offset;
    }
}

TEST(CellRuns, TheTestForControlBytesIsThePlainOne) {
    std::mt19937_64 random(28);
    for (int i = 0; i < 20000; ++i) {
        // Mostly printable text with now and then a byte below 32, above 127
        // or at the bounds, at any place in or after the words.
        std::string text(static_cast<std::size_t>(random() % 40), 'a');
        for (char& b : text) {
            const unsigned pick = random() % 16;
            b = static_cast<char>(pick == 0 ? random() % 256 : pick == 1 ? 13 + random() % 20 : 32 + random() % 95);
        }
        ASSERT_EQ(holdsByteBelow<32>(text), holdsByteBelowPlain<32>(text)) << i;
        ASSERT_EQ(holdsByteBelow<14>(text), holdsByteBelowPlain<14>(text)) << i;
    }
}

}  // namespace
}  // namespace prismola
