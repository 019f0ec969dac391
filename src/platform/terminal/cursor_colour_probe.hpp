// The terminal's own cursor colour, where OSC 112 does not give it back
// (st): asked for when the screen is taken, so that the end can set it back
// by value. The question goes with a second one, for the device attributes,
// which every terminal answers, and after the answers to what was asked
// before it: once that answer is in, no answer to the colour is still on
// its way, and none is left for the shell to read as typed.
#pragma once

#include <string>
#include <string_view>

namespace prismola {

class KeyDecoder;
class TerminalKeyboard;

class CursorColourProbe {
public:
    // Only a program that reads the terminal takes in the answers; else
    // they would be left for the shell.
    explicit CursorColourProbe(bool asks) : asks_(asks) {}

    // The bytes that ask, before the enter bytes set the colour (the answer
    // is then the colour found); asked once: nothing the second time.
    std::string_view question();
    // After bytes were decoded: the answers among them.
    void note(const KeyDecoder& decoder);
    // At the end: the answers not in yet awaited a moment; whatever may come
    // later is not left for the shell.
    void awaitAnswers(TerminalKeyboard& keyboard);
    // The bytes that set the colour found again (empty while not known).
    const std::string& colourBack() const { return colourBack_; }

private:
    bool asks_;
    bool asked_ = false;
    bool answered_ = false;  // the device attributes' answer is in
    std::string colourBack_;
};

}  // namespace prismola
