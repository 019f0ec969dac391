// The frame a device keeps for its redraws must hold the cells as they were
// presented, not the caller's cells as they are now, also once the device
// that keeps it has been moved.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/toolkit/kept_frame.hpp"

namespace prismola {
namespace {

TEST(KeptFrame, HoldsItsOwnCopyOfTheCells) {
    std::vector<Cell> screen(3 * 2, Cell{'a', 0x70});
    const RowScroll scroll{1, 2, 1};
    Frame frame{3, 2, screen.data(), 2, 3, true, CursorShape{4, 7}, 1, {&scroll, 1}};
    KeptFrame kept;
    EXPECT_TRUE(kept.empty());
    kept.keep(frame);
    screen.assign(screen.size(), Cell{'b', 0x07});  // the program runs on
    const KeptFrame moved = std::move(kept);
    const Frame& shown = moved.frame();
    EXPECT_FALSE(moved.empty());
    EXPECT_NE(shown.cells, screen.data());
    EXPECT_EQ(std::vector<Cell>(shown.cells, shown.cells + 6), std::vector<Cell>(6, Cell{'a', 0x70}));
    EXPECT_EQ(shown.width, 3);
    EXPECT_EQ(shown.height, 2);
    EXPECT_EQ(shown.cursorRow, 2);
    EXPECT_EQ(shown.cursorColumn, 3);
    EXPECT_TRUE(shown.cursorVisible);
    EXPECT_EQ(shown.cursorShape.start, 4);
    EXPECT_TRUE(shown.scrolls.empty());  // a redraw draws the cells whole
}

}  // namespace
}  // namespace prismola
