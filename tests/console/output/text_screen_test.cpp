/*
 * Drives a text screen of 50 rows by 80 columns through print items, single bytes and direct
 * cursor calls, then reads back cells, row text and the cursor. Within a test the screen keeps its
 * state from step to step, so expected positions build on everything printed before; clearScreen
 * puts the cursor back at row 1, column 1 where a case needs a fresh start. Rows 1 to 49 scroll,
 * while row 50 is kept apart for the key labels.
 */
#include "console/output/text_screen.hpp"

#include <gtest/gtest.h>

#include "console/output/print_item.hpp"
#include "screen_fixture.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

using namespace std::string_view_literals;
using enum Separator;
using testing::ScreenFixture;

// GoogleTest builds a new object for each test, so no text, cursor position or attribute carries
// over from one test to the next.
class TextScreenTest : public ::testing::Test, protected ScreenFixture {
protected:
    // A column of 81 is a legal expectation: it means column 80 has been filled and the wrap has
    // not happened yet.
    void expectCursor(int row, int column) {
        EXPECT_EQ(screen.cursorRow(), row);
        EXPECT_EQ(screen.cursorColumn(), column);
    }
};

// The first item fills columns 1 to 7, so the comma pads to 15, and five more blanks put the
// equals sign in column 20. The second row reaches the same column through setCursor.
TEST_F(TextScreenTest, CommaMovesToTheNextZoneAndTheTableRowsLineUp) {
    printItem(screen, " cos 0\xF8"sv, Comma);
    expectCursor(1, 15);
    printItem(screen, "     = 1.0000000000000000"sv, EndOfLine);
    expectCursor(2, 1);
    printItem(screen, " cos"sv, Semicolon);
    printItem(screen, 15.0, Semicolon);
    printItem(screen, "\xF8"sv, Semicolon);
    screen.setCursor(std::nullopt, 20);
    printItem(screen, "= "sv, Semicolon);
    printItem(screen, 0.5, EndOfLine);
    EXPECT_EQ(rowText(1), " cos 0\xF8            = 1.0000000000000000");
    EXPECT_EQ(rowText(2), " cos 15 \xF8          =  .5");
    // Includes the cells that setCursor jumped over and those after the text.
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(screen.cell(2, column).attribute, 0x70);
}

// A string goes into the cells at once only when no byte of it is below 32:
// every byte value at every place of a string, against the same bytes put
// one by one on a second screen.
TEST_F(TextScreenTest, TextAtOnceIsTheTextByteByByte) {
    ScreenFixture byByte;
    screen.setAttributes(0x1E, 0x70);
    byByte.screen.setAttributes(0x1E, 0x70);
    for (int place = 0; place < 19; ++place) {
        for (int b = 0; b < 256; ++b) {
            // The filler runs from 0x80 to 0x92, never below 32, so the byte under test is the
            // only possible control code in the string.
            std::string text(19, static_cast<char>(0x80 + place));
            text[static_cast<std::size_t>(place)] = static_cast<char>(b);
            screen.putText(text);
            for (const char ch : text) byByte.screen.putCharacter(static_cast<std::uint8_t>(ch));
            // Neither screen is cleared between strings, so they start at many columns and also
            // scroll. A difference would spread to all later rounds, hence the assertions that
            // stop at the first.
            ASSERT_EQ(screen.cursorRow(), byByte.screen.cursorRow()) << place << ' ' << b;
            ASSERT_EQ(screen.cursorColumn(), byByte.screen.cursorColumn()) << place << ' ' << b;
            for (int row = 1; row <= 50; ++row)
                for (int column = 1; column <= 80; ++column)
                    ASSERT_EQ(screen.cell(row, column), byByte.screen.cell(row, column)) << place << ' ' << b;
        }
    }
}

TEST_F(TextScreenTest, ALongAngleTextMovesTheCommaToColumn29) {
    printItem(screen, " cos"sv, Semicolon);
    printItem(screen, 0.234375, Semicolon);
    // The number takes columns 5 to 13 with its blanks, so the cursor is already at 15, the start
    // of a zone. The comma therefore pads 14 blanks, to 29.
    printItem(screen, "\xF8"sv, Comma);  // ends in column 14
    printItem(screen, "     = "sv, Semicolon);
    printItem(screen, 0.9999916334443506, EndOfLine);
    EXPECT_EQ(rowText(1), " cos .234375 \xF8" + std::string(19, ' ') + "=  .9999916334443506");
}

TEST_F(TextScreenTest, CommaFromEachColumn) {
    // From columns 43-56 to 57; from 57-80 and with a wrap pending to the next line, no blanks.
    for (int column = 1; column <= 81; ++column) {
        SCOPED_TRACE(column);
        control.clearScreen();
        // setCursor refuses column 81, so the pending wrap is made by filling the row.
        if (column == 81) {
            printItem(screen, std::string(80, 'x'), Semicolon);
        } else {
            screen.setCursor(std::nullopt, column);
        }
        printItem(screen, ""sv, Comma);
        // Zones are 14 wide: column 14 gives 15, column 15 gives 29. From column 57 on the result
        // isn't used, since the comma then starts a new line.
        const int zoneStart = ((column - 1) / 14 + 1) * 14 + 1;
        if (column <= 56) {
            expectCursor(1, zoneStart);
            EXPECT_EQ(screen.cell(1, column).character, ' ');
        } else {
            expectCursor(2, 1);
        }
    }
}

TEST_F(TextScreenTest, DeferredWrapAtTheEndOfTheLine) {
    printItem(screen, std::string(80, 'a'), Semicolon);
    expectCursor(1, 81);  // a wrap is pending
    printItem(screen, ""sv, EndOfLine);
    expectCursor(2, 1);  // no empty row

    printItem(screen, std::string(80, 'b'), Semicolon);
    // All 80 columns count as used, so the item needs a new line. That line and the pending wrap
    // must be one move, or the text would land in row 4.
    printItem(screen, "c"sv, Semicolon);  // fit rule with c0 = 80
    EXPECT_EQ(rowText(3), "c");
    expectCursor(3, 2);
}

TEST_F(TextScreenTest, FitRuleMovesItemsThatDoNotFitButNeverSplitsALongOne) {
    // 69 columns are used and 12 more make 81, one too many.
    screen.setCursor(std::nullopt, 70);
    printItem(screen, "twelve bytes"sv, Semicolon);
    EXPECT_EQ(rowText(2), "twelve bytes");

    control.clearScreen();
    screen.setCursor(std::nullopt, 75);
    printItem(screen, -0.1234567890123456, Semicolon);  // number text and blank need 18 columns
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(2), "-.1234567890123456");

    control.clearScreen();
    const std::string hundred(100, 'z');
    printItem(screen, hundred, EndOfLine);  // at column 1: no new line first, wraps by characters
    EXPECT_EQ(rowText(1), std::string(80, 'z'));
    EXPECT_EQ(rowText(2), std::string(20, 'z'));
    expectCursor(3, 1);

    printItem(screen, ""sv, EndOfLine);  // the empty item only starts a new line
    expectCursor(4, 1);
    EXPECT_EQ(rowText(3), "");
}

TEST_F(TextScreenTest, NewLineScrollsThePrintRegionAndLeavesTheLastRow) {
    // The semicolon keeps the cursor on its row, so filling row 49 does not scroll yet.
    for (int row = 1; row <= 49; ++row) {
        screen.setCursor(row, 1);
        printItem(screen, "row " + std::to_string(row), Semicolon);
    }
    screen.setCursor(50, 1);
    printItem(screen, "last"sv, Semicolon);

    screen.setCursor(49, 1);
    screen.newLine();
    expectCursor(49, 1);
    EXPECT_EQ(rowText(1), "row 2");
    EXPECT_EQ(rowText(48), "row 49");
    EXPECT_EQ(rowText(49), "");
    EXPECT_EQ(screen.cell(49, 1).attribute, 0x70);
    EXPECT_EQ(rowText(50), "last");

    screen.setCursor(50, 5);
    screen.newLine();  // from the last row: to row 49, and it scrolls
    expectCursor(49, 1);
    EXPECT_EQ(rowText(1), "row 3");
    EXPECT_EQ(rowText(50), "last");
}

TEST_F(TextScreenTest, ControlCodes) {
    screen.putText("a\x08"sv);  // byte 8 is the glyph, the cursor does not move back
    EXPECT_EQ(screen.cell(1, 2).character, 0x08);
    expectCursor(1, 3);

    control.clearScreen();
    screen.putCharacter(9);  // from column 1: eight blanks
    expectCursor(1, 9);
    screen.setCursor(std::nullopt, 73);
    screen.putCharacter(9);  // from 73-80: a pending wrap
    expectCursor(1, 81);
    screen.putCharacter(9);  // wraps, then to column 9
    expectCursor(2, 9);

    screen.putCharacter(7);
    EXPECT_EQ(device.bells, 1);
    expectCursor(2, 9);

    struct Move {
        int row, column;
        std::uint8_t code;
        int toRow, toColumn;
    };
    // Codes 28 and 29 cross row ends but stop at the region's corners. Codes 30 and 31 keep the
    // column, never enter row 50 from 49, and do nothing on row 50.
    const Move moves[] = {
        // clang-format off
        {5, 80, 28, 6, 1},  {49, 80, 28, 49, 80}, {5, 10, 28, 5, 11}, {5, 1, 29, 4, 80},
        {1, 1, 29, 1, 1},   {5, 10, 30, 4, 10},   {1, 10, 30, 1, 10}, {50, 10, 30, 50, 10},
        {5, 10, 31, 6, 10}, {49, 10, 31, 49, 10}, {50, 10, 31, 50, 10}, {7, 30, 11, 1, 1},
        // clang-format on
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(::testing::Message() << m.row << "," << m.column << " code " << int(m.code));
        screen.setCursor(m.row, m.column);
        screen.putCharacter(m.code);
        expectCursor(m.toRow, m.toColumn);
    }

    screen.setCursor(50, 1);
    screen.putText("keep"sv);
    screen.setCursor(10, 1);
    screen.putText("gone"sv);
    screen.putCharacter(12);  // clears the region and redraws the last row
    expectCursor(1, 1);
    EXPECT_EQ(rowText(10), "");
    EXPECT_EQ(rowText(50), "");
}

TEST_F(TextScreenTest, SetCursorRefusesBadPositionsAndChangesNothing) {
    screen.putText("abc"sv);
    struct Bad {
        std::optional<int> row, column;
    };
    // Makes row 50 unavailable, which the last entry of the table relies on; once the labels are
    // off, the same row is accepted.
    screen.setKeyLabelsShown(true);
    const Bad bad[] = {{std::nullopt, 0},
                       {std::nullopt, 81},
                       {std::nullopt, 256},
                       {std::nullopt, -1},
                       // clang-format off
                       {0, std::nullopt}, {51, 1},            {256, 1},           {50, 1}};
    // clang-format on
    for (const Bad& b : bad) {
        SCOPED_TRACE(::testing::Message() << b.row.value_or(-99) << "," << b.column.value_or(-99));
        try {
            screen.setCursor(b.row, b.column);
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number, 5);
        }
        // The text left the cursor in column 4. Entries with a bad row but a valid column 1 would
        // show here if the column were applied before the row was refused.
        expectCursor(1, 4);
    }
    screen.setKeyLabelsShown(false);
    screen.setCursor(50, 80);
    expectCursor(50, 80);
}

TEST_F(TextScreenTest, KeyLabelsOnTheLastRow) {
    screen.setCursor(20, 7);
    screen.setKeyLabelsShown(true);
    screen.drawKeyLabels();
    // Each label takes 8 columns, so they start at 1, 9, 17 and so on, the tenth at 73.
    EXPECT_EQ(rowText(50), "1       2       3       4       5       6       7       8       9       10");
    expectCursor(20, 7);
    screen.setKeyLabelsShown(false);
    screen.drawKeyLabels();
    EXPECT_EQ(rowText(50), "");
}

}  // namespace
}  // namespace prismola
