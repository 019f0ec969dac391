#include "console/input/line_editor.hpp"

#include <optional>

#include "console/input/text_io.hpp"
#include "console/input/keyboard_source.hpp"
#include "console/input/standard_streams.hpp"
#include "console/output/text_screen.hpp"
#include "platform/device/os_services.hpp"
#include "platform/device/console_device.hpp"
#include "support/errors/device_errors.hpp"
#include "support/run/end_of_run.hpp"

namespace prismola {
namespace {

constexpr std::size_t maximumLength = 255;
constexpr std::size_t pendingLimit = 16;
constexpr ErrorNumber inputPastEnd = 62;

// The extended keys the editor acts on, by their scan codes.
constexpr std::uint8_t leftScan = scanOf(NamedKey::Left);
constexpr std::uint8_t rightScan = scanOf(NamedKey::Right);
constexpr std::uint8_t ctrlLeftScan = scanOf(NamedKey::Left, ctrlModifier);
constexpr std::uint8_t ctrlRightScan = scanOf(NamedKey::Right, ctrlModifier);
constexpr std::uint8_t homeScan = scanOf(NamedKey::Home);
constexpr std::uint8_t endScan = scanOf(NamedKey::End);
constexpr std::uint8_t delScan = scanOf(NamedKey::Del);
constexpr std::uint8_t ctrlEndScan = scanOf(NamedKey::End, ctrlModifier);
constexpr std::uint8_t insScan = scanOf(NamedKey::Ins);
constexpr std::uint8_t f1Scan = scanOf(NamedKey::F1);
constexpr std::uint8_t f10Scan = scanOf(NamedKey::F10);
constexpr std::uint8_t f11Scan = scanOf(NamedKey::F11);
constexpr std::uint8_t f12Scan = scanOf(NamedKey::F12);

// The control characters that are typed into the line, shown as their glyphs.
// clang-format off
bool isTypedControl(std::uint8_t c) {
    switch (c) {
        case 1: case 4: case 15: case 16: case 17: case 19: case 22: case 23: case 24: case 25: case 26:
            return true;
        default:
            return false;
    }
}
// clang-format on

bool isEntered(std::uint8_t c) { return c >= 32 || isTypedControl(c); }

bool isWordCharacter(char ch) {
    const auto c = static_cast<std::uint8_t>(ch);
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The line as it stands on the screen, from the cell where editing began:
// every byte a glyph, the wrap deferred, and the display cursor always on
// the cell of a text index. Moves go cell by cell, as on the PC.
class LineDisplay {
public:
    explicit LineDisplay(TextScreen* screen) : screen_(screen) {
        if (screen_) settle("");
    }

    // The cursor onto index `to` of the text.
    void moveTo(std::size_t to, const std::string& text) {
        if (!screen_) return;
        while (at_ > to) stepBack();
        while (at_ < to) put(glyphAt(text, at_));
        settle(text);
    }

    // The text written again from index `from`, the cells of an old end
    // that reached further blanked, the cursor back onto `position`.
    void rewrite(std::size_t from, const std::string& text, std::size_t oldLength, std::size_t position) {
        if (!screen_) return;
        moveTo(from, text);  // the cells before `from` hold what they held
        while (at_ < text.size()) put(static_cast<std::uint8_t>(text[at_]));
        while (at_ < oldLength) put(' ');
        while (at_ > position) stepBack();
        settle(text);
    }

    bool shown() const { return screen_ != nullptr; }

private:
    static std::uint8_t glyphAt(const std::string& text, std::size_t i) {
        return i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
    }

    void put(std::uint8_t glyph) {
        screen_->putGlyph(glyph);
        ++at_;
    }

    void stepBack() {
        const int row = screen_->cursorRow();
        const int column = std::min(screen_->cursorColumn(), screen_->width() + 1);
        if (column > 1) {
            screen_->placeCursor(row, column - 1);
        } else if (row > screen_->printTop()) {
            screen_->placeCursor(row - 1, screen_->width());
        }
        --at_;
    }

    // A wrap left pending becomes visible: the cell of the index is written
    // once more, which starts the next row, and the cursor steps back onto it.
    void settle(const std::string& text) {
        if (screen_->cursorColumn() <= screen_->width()) return;
        put(glyphAt(text, at_));
        stepBack();
    }

    TextScreen* screen_;
    std::size_t at_ = 0;  // the text index under the display cursor
};

class LineEditor {
public:
    explicit LineEditor(TextIo& io)
        : io_(io),
          fromKeyboard_(!io.inputRedirected),
          display_(io.inputRedirected && io.outputRedirected ? nullptr : &io.screen) {
        if (fromKeyboard_) io_.device.setBracketedPaste(true);
    }
    ~LineEditor() {
        if (fromKeyboard_) io_.device.setBracketedPaste(false);
    }
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    std::string run() {
        while (!finished_) {
            if (!pending_.empty() && !keyWaiting()) enterPending();
            act(nextKey());
        }
        return text_;
    }

private:
    bool keyWaiting() {
        if (fromKeyboard_) return io_.keyboard.keyWaiting();
        if (!peeked_) {
            // The screen shows the line so far before a read that may wait.
            if (display_.shown() && !io_.os.inputBuffered()) io_.screen.present(true);
            peeked_ = readStandardInput(io_.os);
        }
        if (!peeked_) endOfInput();
        return true;
    }

    KeyEvent nextKey() {
        if (!fromKeyboard_) {
            keyWaiting();
            const std::uint8_t byte = *peeked_;
            peeked_.reset();
            return KeyEvent::character(byte);
        }
        TextScreen& screen = io_.screen;
        flushStandardOutput(io_.os);  // a redirected output has the prompt before the wait
        screen.setInsertMode(insertMode_);
        screen.setCursorVisible(true);
        screen.present(true);
        while (!io_.keyboard.keyWaiting()) io_.keyboard.idle();
        screen.setCursorVisible(false);
        const std::optional<KeyEvent> key = io_.keyboard.readKey();
        if (!key) endOfInput();  // the terminal has gone away
        return *key;
    }

    [[noreturn]] void endOfInput() {
        enterPending();
        raiseError(inputPastEnd);
    }

    void act(const KeyEvent& key) {
        if (key.kind == KeyEvent::Kind::Character && isEntered(key.code)) {
            if (pending_.size() == pendingLimit) enterPending();
            pending_ += static_cast<char>(key.code);
            return;
        }
        enterPending();
        switch (key.kind) {
            case KeyEvent::Kind::CtrlBreak: interrupt();
            case KeyEvent::Kind::Character: actOnControl(key.code); return;
            case KeyEvent::Kind::Extended: actOnExtended(key.code); return;
        }
    }

    void actOnControl(std::uint8_t c) {
        switch (c) {
            case 29: return left();
            case 28: return right();
            case 2: return wordLeft();
            case 6: return wordRight();
            case 11: return home();
            case 14: return end();
            case 8: return backspace();
            case 5: return deleteToEnd();
            case 27:
            case 21: return erase();
            case 18: return toggleInsert();
            case 9: return tab();
            case 20: return toggleKeyLabels();
            case 13: return finish();
            case 10: insertMode_ = false; return;
            case 3: interrupt();
            default: return bell();  // Ctrl-G, Ctrl-L, Ctrl-^, Ctrl-_
        }
    }

    void actOnExtended(std::uint8_t scan) {
        switch (scan) {
            case leftScan: return left();
            case rightScan: return right();
            case ctrlLeftScan: return wordLeft();
            case ctrlRightScan: return wordRight();
            case homeScan: return home();
            case endScan: return end();
            case delScan: return deleteUnderCursor();
            case ctrlEndScan: return deleteToEnd();
            case insScan: return toggleInsert();
            case f11Scan:
            case f12Scan: return;
            default:
                if (scan >= f1Scan && scan <= f10Scan) return;
                return bell();
        }
    }

    void left() {
        if (editPosition_ > 0) moveTo(editPosition_ - 1);
        insertMode_ = false;
    }

    void right() {
        if (editPosition_ < text_.size()) {
            moveTo(editPosition_ + 1);
        } else {
            enter(" ");
        }
        insertMode_ = false;
    }

    void wordLeft() {
        std::size_t p = editPosition_;
        while (p > 0 && !isWordCharacter(text_[p - 1])) --p;
        while (p > 0 && isWordCharacter(text_[p - 1])) --p;
        moveTo(p);
        insertMode_ = false;
    }

    void wordRight() {
        std::size_t p = editPosition_;
        while (p < text_.size() && isWordCharacter(text_[p])) ++p;
        while (p < text_.size() && !isWordCharacter(text_[p])) ++p;
        moveTo(p);
        insertMode_ = false;
    }

    void home() {
        moveTo(0);
        insertMode_ = false;
    }

    void end() {
        moveTo(text_.size());
        insertMode_ = false;
    }

    void backspace() {
        if (editPosition_ > 0) {
            remove(editPosition_ - 1, 1);
        } else if (!text_.empty()) {
            remove(0, 1);
        }
    }

    void deleteUnderCursor() {
        if (editPosition_ < text_.size()) remove(editPosition_, 1);
    }

    void deleteToEnd() {
        remove(editPosition_, text_.size() - editPosition_);
        insertMode_ = false;
    }

    void erase() {
        const std::size_t oldLength = text_.size();
        text_.clear();
        editPosition_ = 0;
        display_.rewrite(0, text_, oldLength, 0);
        insertMode_ = false;
    }

    void toggleInsert() { insertMode_ = !insertMode_; }

    void tab() { enter(std::string(8 - editPosition_ % 8, ' ')); }

    void toggleKeyLabels() {
        TextScreen& screen = io_.screen;
        screen.setKeyLabelsShown(!screen.keyLabelsShown());
        screen.drawKeyLabels();
    }

    // The cursor goes to the end, then back to the cell where it stood: the
    // new line that follows starts below that cell's row.
    void finish() {
        const int row = io_.screen.cursorRow();
        const int column = io_.screen.cursorColumn();
        moveTo(text_.size());
        if (display_.shown()) io_.screen.placeCursor(row, column);
        finished_ = true;
        insertMode_ = false;
    }

    [[noreturn]] void interrupt() {
        moveTo(text_.size());
        interruptionEnd();
    }

    void enterPending() {
        if (pending_.empty()) return;
        const std::string group = std::move(pending_);
        pending_.clear();
        enter(group);
    }

    // Characters entered at the edit position, inserted or over the old
    // ones; a line that would grow beyond 255 takes none of them.
    void enter(std::string_view characters) {
        const std::size_t from = editPosition_;
        const std::size_t oldLength = text_.size();
        const std::size_t newLength =
            insertMode_ ? oldLength + characters.size() : std::max(oldLength, from + characters.size());
        if (newLength > maximumLength) return bell();
        if (insertMode_) {
            text_.insert(from, characters);
        } else {
            text_.replace(from, std::min(characters.size(), oldLength - from), characters);
        }
        editPosition_ = from + characters.size();
        display_.rewrite(from, text_, oldLength, editPosition_);
    }

    void remove(std::size_t from, std::size_t count) {
        const std::size_t oldLength = text_.size();
        text_.erase(from, count);
        editPosition_ = from;
        display_.rewrite(from, text_, oldLength, editPosition_);
    }

    void moveTo(std::size_t position) {
        editPosition_ = position;
        display_.moveTo(position, text_);
    }

    // The console bell is console output: standard output when redirected.
    void bell() {
        if (io_.outputRedirected) {
            checkOutput(io_.os.writeBytes("\a"));
        } else {
            io_.device.bell();
        }
    }

    TextIo& io_;
    bool fromKeyboard_;
    LineDisplay display_;
    std::string text_;
    std::size_t editPosition_ = 0;
    bool insertMode_ = false;
    std::string pending_;
    bool finished_ = false;
    std::optional<std::uint8_t> peeked_;
};

}  // namespace

std::string editLine(TextIo& io) { return LineEditor(io).run(); }

}  // namespace prismola
