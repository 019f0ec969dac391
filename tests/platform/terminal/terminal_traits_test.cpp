// The colour form and whether a terminal can draw at all, by its TERM and
// COLORTERM as the terminals found in use set them; alacritty's keyboard by
// the window variables it sets.
#include "platform/terminal/open_terminal_device.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace prismola {
namespace {

using Text = std::optional<std::string_view>;

TEST(TerminalTraits, ColourFormByWhatTheTerminalSays) {
    const struct {
        Text term, colorTerm;
        ColorMode colors;
    } cases[] = {
        // 24-bit where COLORTERM says so (VTE terminals, kitty, alacritty).
        {"xterm-256color", "truecolor", ColorMode::TrueColor},
        {"xterm-kitty", "truecolor", ColorMode::TrueColor},
        {"alacritty", "24bit", ColorMode::TrueColor},
        // The 256-colour palette everywhere else, plain xterm and screen included.
        {"xterm", std::nullopt, ColorMode::Palette256},
        {"xterm-256color", std::nullopt, ColorMode::Palette256},
        {"rxvt-unicode-256color", std::nullopt, ColorMode::Palette256},
        {"st-256color", std::nullopt, ColorMode::Palette256},
        {"mlterm", std::nullopt, ColorMode::Palette256},
        {"screen", std::nullopt, ColorMode::Palette256},
        {"screen.xterm-256color", std::nullopt, ColorMode::Palette256},
        {"tmux-256color", std::nullopt, ColorMode::Palette256},
        {"xterm", "yes", ColorMode::Palette256},
        // 16 colours for the Linux console and terminals that have no more.
        {"linux", std::nullopt, ColorMode::Ansi16},
        {"linux-16color", std::nullopt, ColorMode::Ansi16},
        {"xterm-16color", std::nullopt, ColorMode::Ansi16},
        {"xterm-8color", std::nullopt, ColorMode::Ansi16},
        {"xterm-color", std::nullopt, ColorMode::Ansi16},
        {"rxvt-unicode", std::nullopt, ColorMode::Ansi16},
        {"vt220", std::nullopt, ColorMode::Ansi16},
        {"xterm-mono", std::nullopt, ColorMode::Ansi16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "TERM=" << c.term.value_or("(unset)")
                                        << " COLORTERM=" << c.colorTerm.value_or("(unset)"));
        const TerminalTraits traits = terminalTraits({.term = c.term, .colorTerm = c.colorTerm});
        EXPECT_EQ(traits.colors, c.colors);
        EXPECT_FALSE(traits.whyNoScreen);
    }
}

TEST(TerminalTraits, LinuxConsoleByItsTerm) {
    EXPECT_TRUE(terminalTraits({.term = "linux"}).linuxConsole);
    EXPECT_TRUE(terminalTraits({.term = "linux-16color"}).linuxConsole);
    EXPECT_FALSE(terminalTraits({.term = "xterm-256color"}).linuxConsole);
}

TEST(TerminalTraits, CursorColourSetBackByValueInStOnly) {
    for (const std::string_view term : {"st-256color", "st", "st-meta-256color"})
        EXPECT_FALSE(terminalTraits({.term = term}).cursorColourReset) << term;
    for (const std::string_view term : {"xterm-256color", "alacritty", "screen", "stterm-256color-x", "linux"})
        EXPECT_TRUE(terminalTraits({.term = term}).cursorColourReset) << term;
}

// alacritty sets ALACRITTY_WINDOW_ID and WINDOWID to its window; a terminal
// started from inside it inherits the first and sets WINDOWID to its own
// window, and tmux or screen inside it keep both.
TEST(TerminalTraits, LineFeedIsEnterInAlacrittyOnly) {
    const struct {
        Text term, alacrittyWindowId, windowId;
        bool lineFeedIsEnter;
    } cases[] = {
        {"alacritty", "2097159", "2097159", true},
        {"xterm-256color", "2097159", "2097159", true},  // alacritty without its terminfo entry
        {"tmux-256color", "2097159", "2097159", true},
        {"alacritty", "2097159", std::nullopt, true},
        {"xterm", "2097159", "4194316", false},  // xterm started from alacritty
        {"alacritty", std::nullopt, "2097159", false},
        {"alacritty", "", std::nullopt, false},
        {"xterm-256color", std::nullopt, "4194316", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "TERM=" << c.term.value_or("(unset)")
                                        << " ALACRITTY_WINDOW_ID=" << c.alacrittyWindowId.value_or("(unset)")
                                        << " WINDOWID=" << c.windowId.value_or("(unset)"));
        EXPECT_EQ(terminalTraits({c.term, "truecolor", c.alacrittyWindowId, c.windowId}).lineFeedIsEnter,
                  c.lineFeedIsEnter);
    }
}

TEST(TerminalTraits, DumbOrUnnamedTerminalsCannotDraw) {
    for (const Text term : {Text("dumb"), Text(""), Text()}) {
        SCOPED_TRACE(term.value_or("(unset)"));
        const auto why = terminalTraits({.term = term, .colorTerm = "truecolor"}).whyNoScreen;
        ASSERT_TRUE(why);
        EXPECT_NE(why->find(term && !term->empty() ? "(TERM=dumb)" : "(TERM ist nicht gesetzt)"), std::string::npos);
        EXPECT_TRUE(why->ends_with("\r\n"));
    }
}

}  // namespace
}  // namespace prismola
