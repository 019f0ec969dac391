#include "platform/terminal/terminal_renderer.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/terminal/cp437_glyphs.hpp"

namespace prismola {
namespace {

constexpr std::string_view csi = "\x1b[";
constexpr std::string_view hideCursor = "\x1b[?25l";

// The VGA text palette.
constexpr std::array<std::uint32_t, 16> vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// PC colour numbers are blue-green-red from bit 0, ANSI ones red-green-blue.
int ansiColor(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

void appendRgb(std::string& out, std::uint32_t rgb) {
    appendNumber(out, static_cast<int>(rgb >> 16));
    out += ';';
    appendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
    out += ';';
    appendNumber(out, static_cast<int>(rgb & 0xFF));
}

}  // namespace

// Taking the terminal: the alternate screen, no autowrap, no cursor; keypad
// transmit mode (smkx), so that every key sends its own sequence and the
// numeric keypad its application codes; Alt as an ESC prefix
// (metaSendsEscape), not as the eighth bit; the cursor in the text colour,
// black, as the PC draws it.
std::string TerminalRenderer::enterSequence() {
    return "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1h\x1b=\x1b[?1036h\x1b]12;#000000\a";
}

// Giving it back: each of those undone (rmkx, metaSendsEscape off, the
// terminal's own cursor colour), and the pen, scroll region, cursor style
// and bracketed paste as the terminal starts.
std::string TerminalRenderer::leaveSequence() {
    return "\x1b[0m\x1b[r\x1b[0 q\x1b[?2004l\x1b[?1l\x1b>\x1b[?1036l\x1b]112\a\x1b[?7h\x1b[?25h\x1b[?1049l";
}

std::string TerminalRenderer::attributeSequence(TextAttribute attribute) const {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    std::string out(csi);
    out += '0';
    if (mode_ == ColorMode::TrueColor) {
        out += ";38;2;";
        appendRgb(out, vgaPalette[static_cast<std::size_t>(foreground)]);
        out += ";48;2;";
        appendRgb(out, vgaPalette[static_cast<std::size_t>(background)]);
    } else {
        out += ';';
        appendNumber(out, (foreground >= 8 ? 90 : 30) + ansiColor(foreground & 7));
        out += ';';
        appendNumber(out, 40 + ansiColor(background));
    }
    if (attribute & 0x80) out += ";5";
    out += 'm';
    return out;
}

std::string TerminalRenderer::borderSequence(std::uint8_t border) const {
    std::string out(csi);
    out += "0;";
    if (mode_ == ColorMode::TrueColor) {
        out += "48;2;";
        appendRgb(out, vgaPalette[border & 0x0F]);
    } else {
        appendNumber(out, (border >= 8 ? 100 : 40) + ansiColor(border & 7));
    }
    out += 'm';
    return out;
}

void TerminalRenderer::scrollRowsUp(int top, int bottom) {
    if (fullRedraw_ || top < 1 || bottom > height_ || top >= bottom) return;
    // Only counted here: the copy of what is shown moves once per frame.
    if (!scrolls_.empty() && scrolls_.back().top == top && scrolls_.back().bottom == bottom) {
        ++scrolls_.back().count;
    } else {
        scrolls_.push_back(Scroll{top, bottom, 1});
    }
}

void TerminalRenderer::shiftShown(const Scroll& s) {
    const auto rowStart = [this](int row) {
        return shown_.begin() + static_cast<std::ptrdiff_t>((row - 1) * width_);
    };
    const int kept = std::max(0, s.bottom - s.top + 1 - s.count);
    std::copy(rowStart(s.bottom - kept + 1), rowStart(s.bottom + 1), rowStart(s.top));
    // What the terminal puts into the new rows is its business: draw them again.
    std::fill(rowStart(s.top + kept), rowStart(s.bottom + 1), Shown{});
}

void TerminalRenderer::moveTo(int row, int column, std::string& out) {
    if (row == row_ && column == column_) return;
    out += csi;
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
    row_ = row;
    column_ = column;
}

void TerminalRenderer::putCell(const Cell& cell, Shown& shown, std::string& out) {
    if (cell.attribute != sgr_) {
        out += attributeSequence(cell.attribute);
        sgr_ = cell.attribute;
    }
    out += cp437Glyph(cell.character);
    shown = Shown{cell.character, cell.attribute};
    // Autowrap is off, so the cursor stays on the last column.
    if (++column_ > width_) column_ = 0;
}

void TerminalRenderer::render(const Frame& frame, std::string& out) {
    // A shown cursor is hidden while the frame is drawn, if anything is.
    const std::size_t start = out.size();
    const bool cursorWasShown = std::exchange(cursorShown_, false);
    if (fullRedraw_ || frame.width != width_ || frame.height != height_) {
        width_ = frame.width;
        height_ = frame.height;
        shown_.assign(static_cast<std::size_t>(width_ * height_), Shown{});
        scrolls_.clear();
        fullRedraw_ = false;
        // Erased in the border colour (terminals erase with the current
        // background), which is what a larger terminal keeps around the frame.
        out += "\x1b[?25l";
        out += borderSequence(frame.border);
        out += "\x1b[2J";
        sgr_ = borderPen;
        row_ = column_ = 0;
    }
    for (const Scroll& s : scrolls_) {
        shiftShown(s);
        // A band scrolled by its full height or more is simply drawn again.
        if (s.count > s.bottom - s.top) continue;
        out += csi;
        appendNumber(out, s.top);
        out += ';';
        appendNumber(out, s.bottom);
        out += 'r';
        row_ = column_ = 0;
        moveTo(s.bottom, 1, out);
        // The rows scrolled in are blank in the current background: the
        // border's, for the part beyond the frame; the frame's cells are drawn.
        if (sgr_ != borderPen) {
            out += borderSequence(frame.border);
            sgr_ = borderPen;
        }
        out.append(static_cast<std::size_t>(s.count), '\n');
        out += "\x1b[r";
        row_ = column_ = 0;
    }
    scrolls_.clear();

    constexpr int shortGap = 4;  // fewer bytes to write these cells again than to move past them
    for (int row = 1; row <= height_; ++row) {
        const Cell* cells = frame.cells + (row - 1) * width_;
        Shown* shown = shown_.data() + (row - 1) * width_;
        for (int column = 1; column <= width_; ++column) {
            const Cell& cell = cells[column - 1];
            const Shown& was = shown[column - 1];
            if (was.character == cell.character && was.attribute == cell.attribute) continue;
            if (row_ == row && column_ > 0 && column > column_ && column - column_ <= shortGap) {
                while (column_ < column) putCell(cells[column_ - 1], shown[column_ - 1], out);
            } else {
                moveTo(row, column, out);
            }
            putCell(cell, shown[column - 1], out);
        }
    }
    // The display cursor follows the screen's even while it is hidden.
    moveTo(frame.cursorRow, frame.cursorColumn, out);
    const bool changed = out.size() > start;
    if (cursorWasShown && (changed || !frame.cursorVisible)) out.insert(start, hideCursor);
    // A frame that changes nothing writes nothing.
    if (cursorWasShown && !changed && frame.cursorVisible) cursorShown_ = true;
    drawCursor(frame, out);
}

void TerminalRenderer::drawCursor(const Frame& frame, std::string& out) {
    if (!frame.cursorVisible) return;
    // DECSCUSR: a short cursor is the blinking underline, a tall one the blinking block.
    const int style = frame.cursorShape.end - frame.cursorShape.start >= 2 ? 1 : 3;
    if (cursorStyles_ && style != cursorStyle_) {
        out += csi;
        appendNumber(out, style);
        out += " q";
        cursorStyle_ = style;
    }
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
}

}  // namespace prismola
