#include "console/line_input.hpp"

#include "console/console_io.hpp"
#include "console/keyboard_source.hpp"
#include "console/number_input.hpp"
#include "console/standard_streams.hpp"
#include "console/text_screen.hpp"
#include "support/end_of_run.hpp"
#include "support/message_table.hpp"
#include "support/run_time_error.hpp"

namespace prismola {
namespace {

constexpr std::size_t maximumLine = 255;
constexpr ErrorNumber inputPastEnd = 62;
constexpr int extendedKeyCode = 256;

// The control characters that are typed characters in the line (shown as
// their glyphs); the other codes below 32 are editing keys.
bool isTypedControl(int b) {
    switch (b) {
        case 1: case 4: case 15: case 16: case 17: case 19: case 22: case 23: case 24: case 25: case 26:
            return true;
        default:
            return false;
    }
}

// The line as it is typed, on the screen: glyphs with the deferred wrap,
// and the cursor always on the cell after the last character.
class LineEcho {
public:
    explicit LineEcho(TextScreen* screen) : screen_(screen) {
        if (screen_ && screen_->cursorColumn() > screen_->width()) showWrap();
    }

    void type(std::uint8_t b) {
        if (!screen_) return;
        screen_->putGlyph(b);
        if (screen_->cursorColumn() > screen_->width()) showWrap();
    }

    // Takes back the last `count` characters: blanks where they stood.
    void erase(std::size_t count) {
        if (!screen_) return;
        for (std::size_t i = 0; i < count; ++i) {
            stepBack();
            screen_->putGlyph(' ');
            stepBack();
        }
    }

private:
    // A wrap that is pending becomes visible: the cell where the next
    // character goes is written (scrolling if need be) and the cursor stays on it.
    void showWrap() {
        screen_->putGlyph(' ');
        stepBack();
    }

    void stepBack() {
        const int row = screen_->cursorRow();
        const int column = screen_->cursorColumn();
        if (column > 1) {
            screen_->placeCursor(row, column - 1);
        } else if (row > screen_->printTop()) {
            screen_->placeCursor(row - 1, screen_->width());
        }
    }

    TextScreen* screen_;
};

// Where the keys come from: redirected standard input byte by byte (an end
// of it is error 62), or the console's keyboard with the cursor shown while
// a key is awaited.
int nextKey(ConsoleIo& io) {
    if (io.inputRedirected) {
        const std::optional<std::uint8_t> byte = readStandardInput(io.os);
        if (!byte) raiseError(inputPastEnd);
        return *byte;
    }
    TextScreen& screen = io.screen;
    flushStandardOutput(io.os);  // a redirected output has the prompt before the wait
    screen.setCursorVisible(true);
    screen.present(true);
    const std::optional<KeyEvent> key = io.keyboard.readKey();
    screen.setCursorVisible(false);
    if (!key) raiseError(inputPastEnd);
    if (key->kind == KeyEvent::Kind::CtrlBreak) return 3;
    if (key->kind == KeyEvent::Kind::Extended) return extendedKeyCode;
    return key->code;
}

// With neither standard input nor output the console, nothing is shown.
bool echoesOnScreen(const ConsoleIo& io) { return !(io.inputRedirected && io.outputRedirected); }

}  // namespace

std::string readLine(ConsoleIo& io) {
    std::string line;
    const bool shown = echoesOnScreen(io);
    LineEcho echo(shown ? &io.screen : nullptr);
    for (;;) {
        const int b = nextKey(io);
        if (b == 13) return line;
        if (b == extendedKeyCode) continue;
        // Ctrl-C ends the run, the message right after the typed line.
        if (b == 3) interruptionEnd();
        if (b >= 32 || isTypedControl(b)) {
            if (b == 253) continue;
            if (line.size() < maximumLine) {
                line += static_cast<char>(b);
                echo.type(static_cast<std::uint8_t>(b));
            } else if (shown) {
                io.screen.device().bell();
            }
        } else if (b == 27 || b == 21) {
            echo.erase(line.size());
            line.clear();
        } else if (b == 8 && !line.empty()) {
            line.pop_back();
            echo.erase(1);
        }
    }
}

std::int16_t inputInteger(ConsoleIo& io, std::string_view prompt) {
    PrintTarget& out = io.output;
    const bool shown = echoesOnScreen(io);
    for (;;) {
        out.putText(prompt);
        out.putText("? ");
        const std::string line = readLine(io);
        if (io.outputRedirected) {
            // The finished line goes to standard output; the screen where
            // it was edited moves on as well.
            out.putText(line);
            out.newLine();
            if (shown) io.screen.newLine();
        } else {
            out.newLine();
        }
        try {
            const ErrorTrap trap;
            if (const std::optional<std::int16_t> n = parseInputNumber(line)) return *n;
        } catch (const TrappedError& error) {
            out.newLine();
            out.putText(errorText(error.number));
        }
        out.newLine();
        out.putText(*lookupMessage(correctTheInput));
        out.newLine();
    }
}

}  // namespace prismola
