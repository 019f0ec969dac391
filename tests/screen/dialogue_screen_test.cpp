// The dialogue as it appears on the 80 x 50 screen of the headless console.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "program_run.hpp"

namespace prismola {
namespace {

// One run with standard output on the screen. The typed keys come from the
// keyboard, or from redirected standard input when `fromStandardInput`.
struct ScreenRun : testing::ProgramRun {
    ScreenRun(const std::string& keys, bool fromStandardInput)
        : ProgramRun(fromStandardInput ? keys : "", fromStandardInput) {
        if (!fromStandardInput) {
            for (const char c : keys) device->keys.push_back(characterKey(static_cast<std::uint8_t>(c)));
        }
        start();
    }
    explicit ScreenRun(std::initializer_list<int> keys) : ProgramRun("") {
        device->typeKeys(keys);
        start();
    }
};

TEST(DialogueScreen, TheWholeScreenForInput2) {
    const std::vector<std::string> rows = {
        " ------======== Anzeige einer Cosinus-Tabelle ========------",
        " Der minimale Winkel (Schrittweite) betr\x84gt 60\xF8/2^n",
        " Gib die Winkelaufl\x94sung n ein? 2",
        "",
        " cos 0\xF8            = 1.0000000000000000",
        " cos 15 \xF8          =  .9659258262890683",
        " cos 30 \xF8          =  .8660254037844387",
        " cos 45 \xF8          =  .7071067811865477",
        " cos 60 \xF8          =  .5000000000000003",
        " cos 75 \xF8          =  .2588190451025212",
        " cos 90 \xF8          =  5.920150437585536D-16",
        "",
        " Weiter mit beliebiger Taste, Abbruch mit Esc",
    };
    for (const bool fromStandardInput : {false, true}) {
        SCOPED_TRACE(fromStandardInput ? "keys from standard input" : "keys from the keyboard");
        ScreenRun run("2\r\x1b", fromStandardInput);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.os.output, "");  // nothing of the dialogue goes to standard output
        // What the console was last asked to show is the whole screen.
        const Frame& shown = run.device->shown;
        ASSERT_EQ(shown.width, 80);
        ASSERT_EQ(shown.height, 50);
        for (int r = 1; r <= 50; ++r) {
            const std::string expected = r <= 13 ? rows[static_cast<std::size_t>(r - 1)] : "";
            for (int c = 1; c <= 80; ++c) {
                const Cell& cell = shown.cells[(r - 1) * 80 + (c - 1)];
                const char want =
                    c <= static_cast<int>(expected.size()) ? expected[static_cast<std::size_t>(c - 1)] : ' ';
                ASSERT_EQ(cell.character, static_cast<std::uint8_t>(want)) << "row " << r << " column " << c;
                ASSERT_EQ(cell.attribute, 0x70) << "row " << r << " column " << c;
            }
        }
        EXPECT_EQ(shown.cursorRow, 14);
        EXPECT_EQ(shown.cursorColumn, 1);
        EXPECT_FALSE(shown.cursorVisible);
    }
}

TEST(DialogueScreen, Input5ScrollsTheHeadingAway) {
    ScreenRun run("5\r\x1b", false);
    // 55 lines in a region of 49 rows: the first seven lines have gone.
    EXPECT_TRUE(run.row(1).starts_with(" cos 5.625 \xF8       =  .99"));
    EXPECT_EQ(run.row(47), "");
    EXPECT_EQ(run.row(48), " Weiter mit beliebiger Taste, Abbruch mit Esc");
    EXPECT_EQ(run.row(49), "");
    EXPECT_EQ(run.row(50), "");
    EXPECT_EQ(run.screen().cursorRow(), 49);
    EXPECT_EQ(run.screen().cursorColumn(), 1);
    EXPECT_GT(run.device->scrolls, 0);
}

TEST(DialogueScreen, LongAngleTexts) {
    // "=" overwrites what the angle text put into columns 20 and 21.
    const auto rowStartingWith = [](ScreenRun& run, const std::string& start) {
        for (int r = 1; r <= 49; ++r) {
            if (run.row(r).starts_with(start)) return true;
        }
        return false;
    };
    {
        ScreenRun run("12\r\x1b", false);
        EXPECT_TRUE(rowStartingWith(run, " cos 89.9853515625 = "));
    }
    {
        ScreenRun run("14\r\x1b", false);
        EXPECT_TRUE(rowStartingWith(run, " cos 89.99633789062= "));
    }
}

TEST(DialogueScreen, AnyKeyButEscStartsTheNextPass) {
    // Space, then a key sent as a sequence, then Esc: three passes. In the
    // last one Backspace takes back the 3.
    ScreenRun run({'2', 13, ' ', '1', 13, 0x148, '3', 8, '0', 13, 27});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.row(3), " Gib die Winkelaufl\x94sung n ein? 0");
    EXPECT_EQ(run.row(7), " cos 120 \xF8         = -.5");
    EXPECT_TRUE(run.device->keys.empty());
}

}  // namespace
}  // namespace prismola
