#include "platform/vt/terminal_renderer.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/toolkit/cp437.hpp"
#include "platform/toolkit/vga_palette.hpp"

namespace prismola {
namespace {

constexpr std::string_view csi = "\x1b[";
constexpr std::string_view hideCursor = "\x1b[?25l";

// The entries of the 256-colour palette nearest to the VGA palette. Entries
// 0-15 are left alone: they are the terminal's own (E5E5E5 or D3D7CF for
// "white"). Entries 16-231 are the cube 16 + 36 r + 6 g + b with the levels
// 00 5F 87 AF D7 FF for r, g, b = 0 ... 5; 232-255 the greys 08 + 10 k
// (08, 12, ... EE). Each VGA channel goes to its nearest cube level: 00 is
// level 0, 55 level 1 (5F, 10 off; 00 is 85 off), AA level 3 (AF, 5 off;
// 87 is 35 off), FF level 5. So the colours are
//   0 000000 -> (0,0,0) 16      8 555555 -> grey 240 = 585858 (3 off; 5F is 10)
//   1 0000AA -> (0,0,3) 19      9 5555FF -> (1,1,5) 63
//   2 00AA00 -> (0,3,0) 34     10 55FF55 -> (1,5,1) 83
//   3 00AAAA -> (0,3,3) 37     11 55FFFF -> (1,5,5) 87
//   4 AA0000 -> (3,0,0) 124    12 FF5555 -> (5,1,1) 203
//   5 AA00AA -> (3,0,3) 127    13 FF55FF -> (5,1,5) 207
//   6 AA5500 -> (3,1,0) 130    14 FFFF55 -> (5,5,1) 227
//   7 AAAAAA -> grey 248 = A8A8A8 (2 off; AF is 5)   15 FFFFFF -> (5,5,5) 231
// Only the two greys are nearer on the grey ramp than in the cube (000000
// and FFFFFF are in the cube exactly; the ramp stops at 08 and EE).
constexpr std::array<std::uint8_t, 16> palette256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                                     240, 63, 83, 87, 203, 207, 227, 231};

// PC colour numbers are blue-green-red from bit 0, ANSI ones red-green-blue.
int ansiColor(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

// A number of a sequence (a row, a column, a colour: never negative) in
// decimal, straight into the output.
void appendNumber(std::string& out, int n) {
    char digits[12];
    char* const end = digits + sizeof digits;
    char* first = end;
    auto u = static_cast<unsigned>(n);
    do {
        *--first = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    out.append(first, end);
}

// The Linux console's palette sequence ESC ] P n rr gg bb for each of its
// 16 colours: n (one hex digit) counts in ANSI order, as SGR does, so entry
// n takes the VGA colour of PC number ansiColor(n), with the bright bit.
std::string linuxConsolePalette() {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string out;
    for (int n = 0; n < 16; ++n) {
        const std::uint32_t rgb = vgaPalette[static_cast<std::size_t>((n & 8) | ansiColor(n & 7))];
        out += "\x1b]P";
        out += hex[static_cast<std::size_t>(n)];
        for (int shift = 20; shift >= 0; shift -= 4) out += hex[(rgb >> shift) & 0xF];
    }
    return out;
}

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
// (metaSendsEscape), not as the eighth bit, its setting found saved first
// (XTSAVE); the cursor in the text colour, black, as the PC draws it. The
// Linux console draws its cursor in the text colour anyway, and its 16
// colours are set to the VGA palette, whatever its user has made of them.
std::string TerminalRenderer::enterSequence() const {
    std::string out = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1h\x1b=\x1b[?1036s\x1b[?1036h\x1b]12;#000000\a";
    if (linuxConsole_) out += linuxConsolePalette();
    return out;
}

// Giving it back: each of those undone (rmkx; metaSendsEscape off, then the
// saved setting back (XTRESTORE) where the terminal keeps one, so that a
// user's own "on" stays on; the terminal's own cursor colour), and the pen,
// scroll region, cursor style and bracketed paste as the terminal starts;
// on the Linux console its default cursor and the palette every console
// starts with (ESC ] R: the kernel's VGA colours, or what setvtrgb made of
// them; no ioctl reads back what a console's own ESC ] P changed).
std::string TerminalRenderer::leaveSequence() const {
    std::string out =
        "\x1b[0m\x1b[r\x1b[0 q\x1b[?2004l\x1b[?1l\x1b>\x1b[?1036l\x1b[?1036r\x1b]112\a\x1b[?7h\x1b[?25h"
        "\x1b[?1049l";
    if (linuxConsole_) out += "\x1b[?0c\x1b]R";
    return out;
}

void TerminalRenderer::appendColor(std::string& out, Layer layer, int pc) const {
    const bool text = layer == Layer::Text;
    switch (mode_) {
        case ColorMode::Ansi16:
            appendNumber(out, (pc >= 8 ? (text ? 90 : 100) : (text ? 30 : 40)) + ansiColor(pc & 7));
            return;
        case ColorMode::Palette256:
            out += text ? "38;5;" : "48;5;";
            appendNumber(out, palette256[static_cast<std::size_t>(pc)]);
            return;
        case ColorMode::TrueColor:
            out += text ? "38;2;" : "48;2;";
            appendRgb(out, vgaPalette[static_cast<std::size_t>(pc)]);
            return;
    }
}

void TerminalRenderer::appendAttribute(std::string& out, TextAttribute attribute) const {
    out += csi;
    out += "0;";
    appendColor(out, Layer::Text, attribute & 0x0F);
    out += ';';
    appendColor(out, Layer::Ground, (attribute >> 4) & 0x07);
    if (attribute & 0x80) out += ";5";
    out += 'm';
}

void TerminalRenderer::appendBorder(std::string& out, std::uint8_t border) const {
    out += csi;
    out += "0;";
    appendColor(out, Layer::Ground, border & 0x0F);
    out += 'm';
}

void TerminalRenderer::shiftShown(const RowScroll& s) {
    const auto rowStart = [this](int row) { return shown_.begin() + static_cast<std::ptrdiff_t>((row - 1) * width_); };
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
        appendAttribute(out, cell.attribute);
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
    // The scrolls lead from the frame drawn before; a frame drawn whole needs none.
    bool redrawn = false;
    if (fullRedraw_ || frame.width != width_ || frame.height != height_) {
        width_ = frame.width;
        height_ = frame.height;
        shown_.assign(static_cast<std::size_t>(width_ * height_), Shown{});
        fullRedraw_ = false;
        redrawn = true;
        // Erased in the border colour (terminals erase with the current
        // background), which is what a larger terminal keeps around the frame.
        out += "\x1b[?25l";
        appendBorder(out, frame.border);
        out += "\x1b[2J";
        sgr_ = borderPen;
        row_ = column_ = 0;
    }
    for (const RowScroll& s : frame.scrolls) {
        if (redrawn || s.top < 1 || s.bottom > height_ || s.top >= s.bottom) continue;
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
            appendBorder(out, frame.border);
            sgr_ = borderPen;
        }
        out.append(static_cast<std::size_t>(s.count), '\n');
        out += "\x1b[r";
        row_ = column_ = 0;
    }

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
    // DECSCUSR: a short cursor is the blinking underline, a tall one the
    // blinking block. The Linux console's sizes (CSI ? n c) are the PC's
    // own: 2 the underline (the bottom scan line of an 8-line cell), 4 the
    // lower half (lines 4-7, the insert cursor).
    const bool tall = frame.cursorShape.end - frame.cursorShape.start >= 2;
    const int style = linuxConsole_ ? (tall ? 4 : 2) : (tall ? 1 : 3);
    if (style != cursorStyle_) {
        out += csi;
        if (linuxConsole_) out += '?';
        appendNumber(out, style);
        out += linuxConsole_ ? "c" : " q";
        cursorStyle_ = style;
    }
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
}

}  // namespace prismola
