// The renderer's bytes, fed into a real terminal emulator (libvterm), must
// show exactly the model's cells, glyphs and colours: after long scrolls with
// frames held back, after clears, and after a resize that forces a redraw.
#include "platform/vt/terminal_renderer.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/output/print_item.hpp"
#include "console/output/text_screen.hpp"
#include "platform/toolkit/cp437_reference.hpp"
#include "platform/toolkit/memory_device.hpp"
#include "screen/screen_control.hpp"

namespace prismola {
namespace {

using namespace std::string_view_literals;

// A console whose display is a libvterm terminal of 80 x 50. Frames of
// running output come as the screen's pacing hands them over: with an
// interval of 0 on every look at the clock, without one none at all, so
// that every scroll since the frame before is in the next.
using FrameInterval = std::optional<std::chrono::milliseconds>;
constexpr FrameInterval everyLook = std::chrono::milliseconds(0);
constexpr FrameInterval onlyBeforeWaits = std::nullopt;

class EmulatedTerminal final : public MemoryDevice {
public:
    EmulatedTerminal(ColorMode mode, FrameInterval interval, TerminalDialect dialect = TerminalDialect::Xterm)
        : renderer_(mode, dialect), interval_(interval) {
        vt_ = vterm_new(50, 80);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() override { vterm_free(vt_); }

    bool canShowGeometry(int, int) override { return true; }
    void switchTextGeometry(int, int) override { renderer_.invalidate(); }
    void present(const Frame& frame, bool) override {
        std::string bytes;
        renderer_.render(frame, bytes);
        feed(bytes);
        lastOutput = bytes;
    }
    FrameInterval frameInterval() const override { return interval_; }
    bool screenShown() const override { return true; }

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    void resizeAndRedraw(int rows, int columns) {
        vterm_set_size(vt_, rows, columns);
        feed("\x1b[0m\x1b[2Jstale text\x1b[5;5Hmore"sv);  // what a resize may leave behind
        renderer_.invalidate();
    }

    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }

    std::string lastOutput;

private:
    TerminalRenderer renderer_;
    FrameInterval interval_;
    VTerm* vt_;
    VTermScreen* screen_;
};

constexpr std::uint32_t vgaPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::uint32_t rgbOf(const VTermColor& c) {
    return (std::uint32_t{c.rgb.red} << 16) | (std::uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

// The 256-colour palette as xterm and the terminals measured with it have
// it (libvterm's own levels differ): 16-231 the cube of the levels 00 5F 87
// AF D7 FF, 232-255 the greys 08, 12, ... EE.
std::uint32_t xtermPaletteRgb(int index) {
    if (index >= 232) return 0x010101u * static_cast<std::uint32_t>(8 + 10 * (index - 232));
    const auto level = [](int l) { return static_cast<std::uint32_t>(l == 0 ? 0 : 0x37 + 0x28 * l); };
    const int i = index - 16;
    return level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
}

int ansiIndex(int pc) { return (pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

struct RenderCase {
    ColorMode mode;
    FrameInterval interval;
};

// The program's screen as the dialogue sets it up: black on light grey,
// 80 x 50, cleared.
struct GreyScreen {
    EmulatedTerminal terminal;
    TextScreen screen{terminal};
    ScreenControl control{screen};

    GreyScreen(ColorMode mode, FrameInterval interval, TerminalDialect dialect = TerminalDialect::Xterm)
        : terminal(mode, interval, dialect) {
        control.setColor(0, 7);
        control.setScreenSize(80, 50);
        control.clearScreen();
    }
};

class TerminalRenderTest : public ::testing::TestWithParam<RenderCase> {
protected:
    GreyScreen grey{GetParam().mode, GetParam().interval};
    EmulatedTerminal& terminal = grey.terminal;
    TextScreen& screen = grey.screen;
    ScreenControl& control = grey.control;
    const std::array<char32_t, 256> glyphs = testing::cp437Reference();

    void expectColour(const VTermColor& got, int pc, const char* which, int row, int column) {
        switch (GetParam().mode) {
            case ColorMode::TrueColor:
                ASSERT_TRUE(VTERM_COLOR_IS_RGB(&got)) << which << " at " << row << "," << column;
                ASSERT_EQ(rgbOf(got), vgaPalette[pc]) << which << " at " << row << "," << column;
                return;
            case ColorMode::Palette256: {
                // An entry of the cube or the grey ramp, not one of the
                // terminal's own 16, and near the VGA colour in each channel.
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got)) << which << " at " << row << "," << column;
                ASSERT_GE(got.indexed.idx, 16) << which << " at " << row << "," << column;
                const std::uint32_t rgb = xtermPaletteRgb(got.indexed.idx);
                for (const int shift : {0, 8, 16}) {
                    const int channel = static_cast<int>((rgb >> shift) & 0xFF);
                    const int want = static_cast<int>((vgaPalette[pc] >> shift) & 0xFF);
                    ASSERT_LE(std::abs(channel - want), 10)
                        << which << " at " << row << "," << column << ": " << std::hex << rgb;
                }
                return;
            }
            case ColorMode::Ansi16:
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got)) << which << " at " << row << "," << column;
                ASSERT_EQ(got.indexed.idx, ansiIndex(pc)) << which << " at " << row << "," << column;
                return;
        }
    }

    // Every cell of the terminal against the model, and the cursor when shown.
    void expectTerminalShowsTheScreen() {
        screen.present(true);
        for (int row = 1; row <= 50; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const Cell& want = screen.cell(row, column);
                const VTermScreenCell got = terminal.cell(row, column);
                const char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
                ASSERT_EQ(glyph, glyphs[want.character]) << "at " << row << "," << column;
                expectColour(got.fg, want.attribute & 0x0F, "foreground", row, column);
                expectColour(got.bg, (want.attribute >> 4) & 0x07, "background", row, column);
                ASSERT_EQ(got.attrs.blink != 0, (want.attribute & 0x80) != 0) << "at " << row << "," << column;
            }
        }
    }

    // Lines of every colour, glyphs from all of CP437, some longer than a row.
    void printLines(int count, int seed) {
        for (int i = 0; i < count; ++i) {
            const int k = i + seed;
            screen.setAttributes(static_cast<TextAttribute>((k * 37) & 0xFF), 0x70);
            std::string text = " line " + std::to_string(k) + " ";
            for (int j = 0; j < (k * 7) % 90; ++j) text += static_cast<char>(0x80 + (k + j) % 128);
            printItem(screen, text, k % 3 == 0 ? Separator::Comma : Separator::EndOfLine);
            screen.putGlyph(static_cast<std::uint8_t>(k % 32));
            screen.newLine();
        }
        screen.setAttributes(0x70, 0x70);
    }
};

TEST_P(TerminalRenderTest, LongScrollingOutput) {
    printLines(400, 0);
    expectTerminalShowsTheScreen();
    printLines(3, 400);  // a few lines more: scrolls held back since the last frame
    expectTerminalShowsTheScreen();
}

TEST_P(TerminalRenderTest, AfterClears) {
    printLines(60, 7);
    screen.setKeyLabelsShown(true);
    control.clearScreen();  // the labels on the last row
    printLines(5, 70);
    expectTerminalShowsTheScreen();
    control.clearScreen(2);
    control.setColor(30, 1);  // blinking yellow on blue
    control.clearScreen(0);
    printLines(70, 3);
    expectTerminalShowsTheScreen();
}

TEST_P(TerminalRenderTest, EveryGlyphAndTheCursor) {
    for (int b = 0; b < 256; ++b) screen.putGlyph(static_cast<std::uint8_t>(b));
    screen.setCursor(20, 33);
    screen.setCursorVisible(true);
    expectTerminalShowsTheScreen();
    EXPECT_EQ(terminal.cursor().row, 19);
    EXPECT_EQ(terminal.cursor().col, 32);
    EXPECT_NE(terminal.lastOutput.find("\x1b[3 q"), std::string::npos);  // underline: overwrite
    EXPECT_TRUE(terminal.lastOutput.ends_with("\x1b[?25h"));
    screen.setInsertMode(true);
    screen.present(true);
    EXPECT_NE(terminal.lastOutput.find("\x1b[1 q"), std::string::npos);  // block: insert
    screen.setCursorVisible(false);
    screen.present(true);
    EXPECT_NE(terminal.lastOutput.find("\x1b[?25l"), std::string::npos);
}

TEST_P(TerminalRenderTest, RedrawAfterAResize) {
    printLines(80, 11);
    expectTerminalShowsTheScreen();
    terminal.resizeAndRedraw(60, 100);
    expectTerminalShowsTheScreen();
    // Beyond the frame the larger terminal shows the border: blank, black,
    // also in the rows that scroll.
    printLines(30, 13);
    expectTerminalShowsTheScreen();
    for (const auto& [row, column] : {std::pair{55, 90}, std::pair{10, 81}, std::pair{49, 100}, std::pair{51, 1}}) {
        const VTermScreenCell outside = terminal.cell(row, column);
        EXPECT_EQ(outside.chars[0], 0u) << row << "," << column;
        expectColour(outside.bg, 0, "border", row, column);
    }
    // A border in a colour of its own, bright as well as dark.
    for (const std::uint8_t border : {std::uint8_t{6}, std::uint8_t{9}}) {
        screen.setBorderColor(border);
        terminal.resizeAndRedraw(55, 90);
        printLines(10, 40);
        expectTerminalShowsTheScreen();
        for (const auto& [row, column] : {std::pair{52, 85}, std::pair{3, 81}, std::pair{55, 1}})
            expectColour(terminal.cell(row, column).bg, border, "border", row, column);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColoursAndFrameRates, TerminalRenderTest,
    ::testing::Values(RenderCase{ColorMode::Ansi16, everyLook}, RenderCase{ColorMode::Ansi16, onlyBeforeWaits},
                      RenderCase{ColorMode::Palette256, everyLook}, RenderCase{ColorMode::Palette256, onlyBeforeWaits},
                      RenderCase{ColorMode::TrueColor, everyLook}, RenderCase{ColorMode::TrueColor, onlyBeforeWaits}));

// The Linux console has cursor sizes of its own, the PC's: the underline
// and the lower half (CSI ? 2 c, CSI ? 4 c), and no DECSCUSR; its default
// cursor comes back at the end. Its 16 colours, counted in ANSI order, are
// set to the VGA palette while the program runs and reset after.
TEST(TerminalRender, TheLinuxConsolesCursorSizesAndPalette) {
    GreyScreen grey(ColorMode::Ansi16, everyLook, TerminalDialect::LinuxConsole);
    auto& [terminal, screen, control] = grey;
    printItem(screen, " n?"sv, Separator::Semicolon);
    screen.setCursorVisible(true);
    screen.present(true);
    EXPECT_NE(terminal.lastOutput.find("\x1b[?2c"), std::string::npos);
    screen.setInsertMode(true);
    screen.present(true);
    EXPECT_NE(terminal.lastOutput.find("\x1b[?4c"), std::string::npos);
    EXPECT_EQ(terminal.lastOutput.find(" q"), std::string::npos);

    const TerminalRenderer console(ColorMode::Ansi16, TerminalDialect::LinuxConsole);
    const std::string enter = console.enterSequence();
    for (const std::string_view entry : {"\x1b]P0000000"sv, "\x1b]P1AA0000"sv, "\x1b]P3AA5500"sv, "\x1b]P40000AA"sv,
                                         "\x1b]P7AAAAAA"sv, "\x1b]P8555555"sv, "\x1b]PC5555FF"sv, "\x1b]PFFFFFFF"sv})
        EXPECT_NE(enter.find(entry), std::string::npos) << entry.substr(1);
    EXPECT_TRUE(console.leaveSequence().ends_with("\x1b[?0c\x1b]R"));
    const TerminalRenderer xterm(ColorMode::Ansi16);
    EXPECT_EQ(xterm.enterSequence().find("\x1b]P"), std::string::npos);
    EXPECT_EQ(xterm.leaveSequence().find("\x1b]R"), std::string::npos);
}

// The program's own colours, black on light grey, as a terminal with the
// 256-colour palette shows them: the palette's grey 248 (A8A8A8) and its
// black 16, never the terminal's own "white" and "black" of the first 16
// entries.
TEST(TerminalRender, ThePalettesGreyGroundAndBlackText) {
    GreyScreen grey(ColorMode::Palette256, everyLook);
    auto& [terminal, screen, control] = grey;
    printItem(screen, " Gib die Winkelaufl\x94sung n ein? "sv, Separator::Semicolon);
    screen.present(true);
    for (const auto& [row, column] : {std::pair{1, 2}, std::pair{1, 80}, std::pair{50, 1}, std::pair{30, 40}}) {
        const VTermScreenCell cell = terminal.cell(row, column);
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg) && VTERM_COLOR_IS_INDEXED(&cell.fg)) << row << "," << column;
        EXPECT_EQ(cell.bg.indexed.idx, 248) << row << "," << column;
        EXPECT_EQ(cell.fg.indexed.idx, 16) << row << "," << column;
    }
    EXPECT_EQ(xtermPaletteRgb(248), 0xA8A8A8u);
    EXPECT_EQ(xtermPaletteRgb(240), 0x585858u);
}

// Dark grey (8) on blue, blinking, and a dark grey border beyond a frame of
// one cell: the palette's 240 and 19, and the blink as the terminal's own.
TEST(TerminalRender, BrightTextBlinkAndBorderFromThePalette) {
    EmulatedTerminal terminal(ColorMode::Palette256, everyLook);
    const Cell cell{'x', 0x98};
    Frame frame;
    frame.width = 1;
    frame.height = 1;
    frame.cells = &cell;
    frame.border = 8;
    terminal.present(frame, true);
    const VTermScreenCell shown = terminal.cell(1, 1);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&shown.fg) && VTERM_COLOR_IS_INDEXED(&shown.bg));
    EXPECT_EQ(shown.fg.indexed.idx, 240);
    EXPECT_EQ(shown.bg.indexed.idx, 19);
    EXPECT_TRUE(shown.attrs.blink);
    const VTermScreenCell beyond = terminal.cell(2, 1);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&beyond.bg));
    EXPECT_EQ(beyond.bg.indexed.idx, 240);
}

TEST(TerminalRender, OneMoreLineCostsOneRowNotARepaint) {
    GreyScreen grey(ColorMode::Ansi16, everyLook);
    auto& [terminal, screen, control] = grey;
    for (int i = 0; i < 60; ++i)
        printItem(screen, " a table row of the usual length, = .1234567890123456 " + std::to_string(i),
                  Separator::EndOfLine);
    screen.present(true);
    printItem(screen, " one more row of the usual length, = .1234567890123456", Separator::Semicolon);
    screen.newLine();
    screen.present(true);
    EXPECT_LT(terminal.lastOutput.size(), 200u);  // a repaint of the 49 rows would be thousands
}

// The line editor presents after every key; a key that changes nothing on
// the screen must not cost bytes (nor a hidden and shown cursor).
TEST(TerminalRender, AnUnchangedFrameWritesNothing) {
    GreyScreen grey(ColorMode::Ansi16, everyLook);
    auto& [terminal, screen, control] = grey;
    printItem(screen, " n?"sv, Separator::Semicolon);
    screen.setCursorVisible(true);
    screen.present(true);
    EXPECT_TRUE(terminal.lastOutput.ends_with("\x1b[?25h"));
    screen.present(true);
    EXPECT_EQ(terminal.lastOutput, "");
    screen.putGlyph('7');  // a change hides the cursor while it is drawn
    screen.present(true);
    EXPECT_TRUE(terminal.lastOutput.starts_with("\x1b[?25l"));
    EXPECT_TRUE(terminal.lastOutput.ends_with("\x1b[?25h"));
    EXPECT_EQ(terminal.cursor().col, 4);
}

}  // namespace
}  // namespace prismola
