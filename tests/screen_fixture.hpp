// A text screen of 80 x 50 in black on light grey on the headless console,
// as the dialogue sets it up, with helpers to read rows back.
#pragma once

#include <string>

#include "console/output/text_screen.hpp"
#include "scripted_device.hpp"
#include "screen/screen_control.hpp"

namespace prismola::testing {

struct ScreenFixture {
    ScriptedDevice device{80, 25, 50};
    TextScreen screen{device};
    ScreenControl control{screen};

    ScreenFixture() {
        control.setColor(0, 7);
        control.setScreenSize(80, 50);
        control.clearScreen();
    }

    // The row's bytes with trailing blanks removed.
    std::string rowText(int row) const { return textOfRow(screen, row); }

    static std::string textOfRow(const TextScreen& s, int row) {
        std::string text;
        for (int column = 1; column <= s.width(); ++column) text += static_cast<char>(s.cell(row, column).character);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

}  // namespace prismola::testing
