/*
 * Checks how colour, size and clear requests change a text screen, and that refused ones raise
 * error 5 and leave it alone. Requests go through a ScreenControl, which acts on a TextScreen
 * built over a scripted device; the tests then read the screen's state and the device's count of
 * geometry switches. The three are declared in that order because each refers to the one before.
 * Text or colours are set up first where a test must show that something was kept.
 */
#include "screen/screen_control.hpp"

#include <gtest/gtest.h>

#include "console/output/text_screen.hpp"
#include "scripted_device.hpp"
#include "screen_fixture.hpp"
#include "support/errors/run_time_error.hpp"

namespace prismola {
namespace {

using testing::ScreenFixture;

// A call that returns normally is a failure too, but not a fatal one, so the state checks after it
// still run.
template <typename F>
void expectError5(F&& f) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

// The background's low three bits go into bits 4 to 6, and a foreground of 16 or more sets bit 7:
// 17 on 1 is 0x80 + 0x10 + 1 = 0x91. Background 9 counts as 1, and the foreground left out is the
// initial 7, giving 0x17.
TEST(SetColor, AttributeFromTheColourNumbers) {
    struct Case {
        std::optional<int> foreground, background;
        TextAttribute attribute;
    };
    const Case cases[] = {{0, 7, 0x70}, {17, 1, 0x91}, {std::nullopt, 9, 0x17}, {15, 15, 0x7F}, {31, 0, 0x8F}};
    for (const Case& c : cases) {
        // A new screen for each case keeps the previous case's foreground out of the one that
        // gives none.
        testing::ScriptedDevice device;
        TextScreen screen(device);
        ScreenControl control(screen);
        control.setColor(c.foreground, c.background);
        EXPECT_EQ(screen.attribute(), c.attribute);
        EXPECT_EQ(screen.fillAttribute(), c.attribute);
    }
}

TEST(SetColor, RefusedRequestsChangeNothing) {
    testing::ScriptedDevice device;
    TextScreen screen(device);
    ScreenControl control(screen);
    control.setColor(0, 7);
    expectError5([&] { control.setColor(std::nullopt); });
    expectError5([&] { control.setColor(32); });
    expectError5([&] { control.setColor(std::nullopt, 16); });
    expectError5([&] { control.setColor(-1); });
    // Both colours are valid here, so the third argument must be checked before anything is
    // stored; otherwise the attribute would become 0x11.
    expectError5([&] { control.setColor(1, 1, 16); });
    EXPECT_EQ(screen.attribute(), 0x70);
    EXPECT_EQ(control.foregroundColor(), 0);
    EXPECT_EQ(control.backgroundColor(), 7);
}

TEST(SetScreenSize, SwitchesTo80By50) {
    testing::ScriptedDevice device(80, 25, 50);
    TextScreen screen(device);
    ScreenControl control(screen);
    // Colours other than the initial 0x07 make it visible below which cells the switch blanked and
    // which were redrawn.
    control.setColor(0, 7);
    control.setScreenSize(80, 50);
    EXPECT_EQ(screen.width(), 80);
    EXPECT_EQ(screen.height(), 50);
    EXPECT_EQ(screen.printTop(), 1);
    EXPECT_EQ(screen.printBottom(), 49);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(49, 80).attribute, 0x07);  // the switch blanks in 0x07
    EXPECT_EQ(screen.cell(50, 1).attribute, 0x70);   // the last row is redrawn in the fill attribute
    EXPECT_EQ(screen.attribute(), 0x70);
    EXPECT_EQ(screen.overwriteShape().start, 7);
    EXPECT_EQ(screen.insertShape().start, 4);
}

TEST(SetScreenSize, TheSameGeometryChangesNothing) {
    testing::ScriptedDevice device(80, 50, 50);
    TextScreen screen(device);
    ScreenControl control(screen);
    screen.putText("kept");
    control.setScreenSize(80, 50);
    control.setScreenSize();
    EXPECT_EQ(device.geometrySwitches, 0);
    EXPECT_EQ(ScreenFixture::textOfRow(screen, 1), "kept");
    EXPECT_EQ(screen.cursorColumn(), 5);
}

TEST(SetScreenSize, RefusedGeometriesLeaveTheConsoleAsItWas) {
    testing::ScriptedDevice device(80, 25, 25);  // a console that cannot show 50 rows
    TextScreen screen(device);
    ScreenControl control(screen);
    control.setColor(0, 7);
    screen.putText("kept");
    for (const auto& [columns, rows] : {std::pair{80, 50}, {81, 25}, {80, 24}, {256, 25}, {80, -2}}) {
        SCOPED_TRACE(::testing::Message() << columns << "x" << rows);
        // The init captures copy the structured bindings, which not every compiler lets a lambda
        // capture directly.
        expectError5([&, columns = columns, rows = rows] { control.setScreenSize(columns, rows); });
    }
    EXPECT_EQ(device.geometrySwitches, 0);
    EXPECT_EQ(screen.height(), 25);
    EXPECT_EQ(ScreenFixture::textOfRow(screen, 1), "kept");
    EXPECT_EQ(screen.cursorColumn(), 5);
    EXPECT_EQ(screen.cell(1, 10).attribute, 0x07);  // no cell was blanked
}

// Rows 1 to 49 are the print region and row 50 lies outside it: selectors -1 and 0 clear both, 2
// clears the region alone, and 1 leaves text and cursor as they were.
TEST(ClearScreen, Selectors) {
    const auto filled = [](ScreenFixture& f) {
        for (int row = 1; row <= 50; ++row) {
            f.screen.setCursor(row, 1);
            f.screen.putText("x");
        }
        // Away from the top left corner, so that a cursor sent home differs from one left alone.
        f.screen.setCursor(30, 30);
    };
    struct Case {
        int selector;
        bool regionBlank, lastRowBlank;
        int cursorRow, cursorColumn;
    };
    for (const Case& c : {Case{-1, true, true, 1, 1}, Case{0, true, true, 1, 1}, Case{1, false, false, 30, 30},
                          Case{2, true, false, 1, 1}}) {
        SCOPED_TRACE(c.selector);
        ScreenFixture f;
        filled(f);
        f.control.clearScreen(c.selector);
        EXPECT_EQ(f.rowText(1).empty(), c.regionBlank);
        EXPECT_EQ(f.rowText(49).empty(), c.regionBlank);
        EXPECT_EQ(f.rowText(50).empty(), c.lastRowBlank);
        EXPECT_EQ(f.screen.cursorRow(), c.cursorRow);
        EXPECT_EQ(f.screen.cursorColumn(), c.cursorColumn);
    }
    ScreenFixture f;
    expectError5([&] { f.control.clearScreen(3); });
    expectError5([&] { f.control.clearScreen(-2); });
}

}  // namespace
}  // namespace prismola
