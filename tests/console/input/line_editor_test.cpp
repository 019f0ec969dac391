// The line editor on the headless console, key by key: what the line holds,
// what the screen shows, where the cursor stands, when the bell sounds.
#include <gtest/gtest.h>

#include "console/input/line_editor.hpp"
#include "console/input/line_input.hpp"
#include "scripted_device.hpp"
#include "program_run.hpp"
#include "support/run/end_of_run.hpp"

namespace prismola {
namespace {

constexpr int Home = 0x147, Left = 0x14B, Right = 0x14D, End = 0x14F, Ins = 0x152, Del = 0x153;
constexpr int CtrlLeft = 0x173, CtrlRight = 0x174, CtrlEnd = 0x175, Up = 0x148, F1 = 0x13B;
constexpr int Esc = 27, Enter = 13, Backspace = 8, Tab = 9, CtrlC = 3, CtrlT = 20;

// Keys to type: text as characters, other keys as in testing::ScriptedDevice::typeKeys.
struct Keys {
    testing::ScriptedDevice scratch;
    Keys& text(std::string_view t) {
        for (const char c : t) scratch.keys.push_back(characterKey(static_cast<std::uint8_t>(c)));
        return *this;
    }
    Keys& keys(std::initializer_list<int> codes) {
        scratch.typeKeys(codes);
        return *this;
    }
};

// The 80 x 50 screen in black on light grey with the cursor where the
// prompt left it (row 1, column 32), and scripted keys.
struct EditorRun : testing::ProgramRun {
    std::string line;
    bool interrupted = false;

    EditorRun(std::initializer_list<int> keys, int startColumn = 32) : EditorRun(Keys().keys(keys), startColumn) {}
    EditorRun(Keys& keys, int startColumn = 32) {
        TextIo& io = this->io();
        ScreenControl& screenControl = console().screenControl();
        screenControl.setColor(0, 7);
        screenControl.setScreenSize(80, 50);
        screenControl.clearScreen();
        io.screen.placeCursor(1, startColumn);
        device->keys = keys.scratch.keys;
        try {
            line = editLine(io);
        } catch (const RunEnded&) {
            interrupted = true;
        }
    }
};

TEST(LineEditor, EditingKeys) {
    const struct {
        const char* name;
        std::initializer_list<int> keys;
        const char* line;
    } cases[] = {
        {"typed", {'1', '2', Enter}, "12"},
        {"backspace on the first character", {'1', '2', Home, Backspace, Enter}, "2"},
        {"backspace at the end", {'1', '2', '3', Backspace, Enter}, "12"},
        {"backspace on an empty line", {Backspace, '7', Enter}, "7"},
        {"right at the end appends a blank", {'1', '2', Right, Enter}, "12 "},
        {"left then overwrite", {'1', '2', '3', Left, Left, '9', Enter}, "193"},
        {"home, ins, typed: inserted", {'1', '2', Home, Ins, '9', Enter}, "912"},
        {"a second home ends insert mode", {'1', '2', Home, Ins, '9', Home, '8', Enter}, "812"},
        {"del under the cursor", {'1', '2', '3', Home, Del, Enter}, "23"},
        {"del at the end does nothing", {'1', '2', Del, Enter}, "12"},
        {"ctrl-end cuts the rest", {'1', '2', '3', Left, Left, CtrlEnd, Enter}, "1"},
        {"ctrl-e cuts the rest", {'1', '2', '3', Home, 5, Enter}, ""},
        {"esc erases the line", {'1', '2', Esc, '5', Enter}, "5"},
        {"ctrl-u erases the line", {'1', '2', 21, Enter}, ""},
        {"tab to the next multiple of 8", {'1', '2', Tab, 'x', Enter}, "12      x"},
        {"word left", {'a', 'b', ' ', 'c', 'd', CtrlLeft, CtrlLeft, 'X', Enter}, "Xb cd"},
        {"word right", {'a', 'b', ' ', 'c', 'd', Home, CtrlRight, 'X', Enter}, "ab Xd"},
        {"ctrl-b and ctrl-f", {'a', '-', 'b', 2, 6, 'Y', Enter}, "a-bY"},
        // Words are runs of digits and letters; every other byte parts them.
        {"word left over digits", {'1', '9', ' ', '2', '9', CtrlLeft, CtrlLeft, 'X', Enter}, "X9 29"},
        {"word right over digits and capitals", {'a', '9', 'Z', '.', '0', Home, CtrlRight, 'X', Enter}, "a9Z.X"},
        {"word right to the end", {'9', '0', Home, CtrlRight, 'X', Enter}, "90X"},
        {"ä, _ and @ part words",
         {'a', 0x84, 'b', '_', 'c', '@', 'd', Home, CtrlRight, CtrlRight, CtrlRight, 'X', Enter},
         "a\x84"
         "b_c@X"},
        {"end", {'1', '2', Home, End, '3', Enter}, "123"},
        {"ctrl-k and ctrl-n", {'1', '2', 11, 'x', 14, 'y', Enter}, "x2y"},
        {"ctrl-] and ctrl-\\", {'1', '2', 29, 29, 28, 'z', Enter}, "1z"},
        {"ctrl-r toggles insert", {'1', '2', Home, 18, '0', Enter}, "012"},
        {"typed controls are characters", {1, 26, Enter}, "\x01\x1A"},
        {"f1, ctrl-j and up change nothing", {'1', F1, 10, Up, '2', Enter}, "12"},
        {"ctrl-m finishes", {'4', 13}, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRun run(c.keys);
        EXPECT_EQ(run.line, c.line);
        EXPECT_FALSE(run.interrupted);
    }
}

TEST(LineEditor, BellForOtherKeysAndFullLines) {
    EditorRun bells({Up, 7, 0x10F, 0x12D, '1', Enter});  // Up, Ctrl-G, Shift-Tab, Alt-X
    EXPECT_EQ(bells.line, "1");
    EXPECT_EQ(bells.device->bells, 4);

    // 255 characters: one more is refused with the bell, in insert mode too.
    // (F1 does nothing but end the group of characters typed ahead.)
    {
        EditorRun run(Keys().text(std::string(255, 'a')).keys({F1, 'b', Home, Ins, 'c', Enter}));
        EXPECT_EQ(run.line, std::string(255, 'a'));
        EXPECT_EQ(run.device->bells, 2);
    }
    // 250 characters and Tab (6 blanks) is refused as a whole.
    {
        EditorRun run(Keys().text(std::string(250, 'a')).keys({Tab, Enter}));
        EXPECT_EQ(run.line, std::string(250, 'a'));
        EXPECT_EQ(run.device->bells, 1);
    }
}

TEST(LineEditor, TypedAheadCharactersAreEnteredInGroups) {
    // A paste of 10 characters behind 250 typed ones: a group that does not
    // fit is refused whole, not cut.
    EditorRun run(Keys()
                      .text(std::string(240, 'a'))
                      .keys({F1})
                      .text(std::string(10, 'b'))
                      .keys({F1})
                      .text(std::string(10, 'c'))
                      .keys({Enter}));
    EXPECT_EQ(run.line, std::string(240, 'a') + std::string(10, 'b'));
    EXPECT_EQ(run.device->bells, 1);
}

TEST(LineEditor, APasteOfFortyCharactersIsEnteredInGroups) {
    // Behind 230 typed characters, 40 pasted ones come as 16, 16 and 8: the
    // second group would pass 255 and is refused whole, the third fits.
    EditorRun run(Keys().text(std::string(230, 'a')).keys({F1}).text(std::string(40, 'p')).keys({Enter}));
    EXPECT_EQ(run.line, std::string(230, 'a') + std::string(24, 'p'));
    EXPECT_EQ(run.device->bells, 1);
}

TEST(LineEditor, TheScreenFollowsTheLine) {
    EditorRun run({'1', '2', '3', Home, Del, Enter});
    EXPECT_EQ(run.row(1), std::string(31, ' ') + "23");
    EXPECT_EQ(run.screen().cursorRow(), 1);
    EXPECT_EQ(run.screen().cursorColumn(), 32);  // Enter puts it back where it stood

    EditorRun erased({'1', '2', '3', '4', Esc, Enter});
    EXPECT_EQ(erased.row(1), "");
    EXPECT_EQ(erased.screen().cursorColumn(), 32);
    EXPECT_EQ(erased.screen().cell(1, 33).attribute, 0x70);
}

TEST(LineEditor, WrappingLine) {
    // 60 characters from column 32 wrap onto row 2; Enter on row 1 leaves the
    // cursor there, so the next line starts on row 2.
    EditorRun run(Keys().text(std::string(60, 'x')).keys({Home, Enter}));
    EXPECT_EQ(run.row(1), std::string(31, ' ') + std::string(49, 'x'));
    EXPECT_EQ(run.row(2), std::string(11, 'x'));
    EXPECT_EQ(run.screen().cursorRow(), 1);
    EXPECT_EQ(run.screen().cursorColumn(), 32);

    // A line that ends in the last column: the cursor stands on the first
    // cell of the next row, never in the wrap-pending state.
    EditorRun full(Keys().text(std::string(49, 'y')).keys({Left, Right, 'z', Enter}));
    EXPECT_EQ(full.line, std::string(49, 'y') + "z");
    EXPECT_EQ(full.row(2), "z");
}

TEST(LineEditor, EditingBeginsOnTheNextRowAfterAFullPrompt) {
    EditorRun run({'5', Enter}, 81);
    EXPECT_EQ(run.row(2), "5");
}

TEST(LineEditor, CtrlCAndCtrlBreakInterrupt) {
    for (const bool ctrlBreak : {false, true}) {
        Keys keys;
        keys.keys({'1', '2', Home});
        keys.scratch.keys.push_back(ctrlBreak ? ctrlBreakKey : characterKey(CtrlC));
        EditorRun run(keys);
        EXPECT_TRUE(run.interrupted);
        EXPECT_EQ(run.screen().cursorColumn(), 34);  // after the 12
    }
}

TEST(LineEditor, KeyLabels) {
    EditorRun run({'1', CtrlT, '2', Enter});
    EXPECT_EQ(run.line, "12");
    EXPECT_EQ(run.row(50), "1       2       3       4       5       6       7       8       9       10");
    EXPECT_TRUE(run.screen().keyLabelsShown());
    EditorRun twice({CtrlT, CtrlT, Enter});
    EXPECT_EQ(twice.row(50), "");
}

TEST(LineInput, BadLinesAreReportedAndAskedAgain) {
    EditorRun run({Enter});  // the editor's own line is done with
    run.device->keys = Keys().text("abc\r99999\r5.5%\r5,6\r-3\r").scratch.keys;
    TextIo& io = run.io();
    run.console().screenControl().clearScreen();
    EXPECT_EQ(inputInteger(io, " Gib die Winkelaufl\x94sung n ein"), -3);
    const std::string prompt = " Gib die Winkelaufl\x94sung n ein? ";
    const std::string rows[] = {prompt + "abc",
                                "",
                                "Korrigieren Sie die Eingabe",
                                prompt + "99999",
                                "",
                                std::string("\x9A") + "berlauf",
                                "Korrigieren Sie die Eingabe",
                                prompt + "5.5%",
                                "",
                                "Unvertr\x84gliche Datentypen",
                                "Korrigieren Sie die Eingabe",
                                prompt + "5,6",
                                "",
                                "Korrigieren Sie die Eingabe",
                                prompt + "-3"};
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(run.row(r), rows[r - 1]) << r;
    EXPECT_EQ(run.screen().cursorRow(), 16);
    EXPECT_EQ(run.screen().cursorColumn(), 1);
}

}  // namespace
}  // namespace prismola
