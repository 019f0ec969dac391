// Turns frames of cells into the bytes that make a terminal show them:
// only the cells that changed since the last frame drawn, a scrolled band
// of rows by the terminal's own scrolling, CP437 glyphs as UTF-8 and the
// PC colours as SGR. Knows nothing of descriptors; the device writes the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/console_device.hpp"

namespace prismola {

// How the PC colours are asked for: the 16 ANSI colours (SGR 30-37, 90-97,
// 40-47, 100-107; the terminal's own palette), the 256-colour palette's
// entries nearest to the VGA colours (38;5;n, 48;5;n), or the VGA colours
// themselves (38;2;r;g;b, 48;2;r;g;b).
enum class ColorMode { Ansi16, Palette256, TrueColor };

// Whose sequences shape the cursor and set the palette: xterm's DECSCUSR
// (the palette left as the terminal has it), or the Linux console's cursor
// sizes (CSI ? n c) and palette (OSC P, OSC R); that console takes no DECSCUSR.
enum class TerminalDialect { Xterm, LinuxConsole };

class TerminalRenderer {
public:
    explicit TerminalRenderer(ColorMode mode, TerminalDialect dialect = TerminalDialect::Xterm)
        : mode_(mode), linuxConsole_(dialect == TerminalDialect::LinuxConsole) {}

    // Bytes that take the terminal over (alternate screen, no autowrap, no
    // cursor, keypad transmit mode, Alt as ESC, a black cursor; on the Linux
    // console the VGA palette) and that give it back.
    std::string enterSequence() const;
    std::string leaveSequence() const;

    // The terminal's contents are unknown (resize, resume): draw everything.
    void invalidate() {
        fullRedraw_ = true;
        cursorStyle_ = -1;
    }

    // Appends to out what brings the terminal from the last frame to this
    // one, scrolling the bands the frame says were scrolled since.
    void render(const Frame& frame, std::string& out);

private:
    static constexpr std::uint16_t unknown = 0x100;
    struct Shown {
        std::uint8_t character = ' ';
        std::uint16_t attribute = unknown;
    };

    enum class Layer { Text, Ground };
    // The SGR parameters of PC colour pc (0-15) for the text or the ground.
    void appendColor(std::string& out, Layer layer, int pc) const;
    void appendAttribute(std::string& out, TextAttribute attribute) const;
    void appendBorder(std::string& out, std::uint8_t border) const;

    void shiftShown(const RowScroll& s);
    void moveTo(int row, int column, std::string& out);
    void putCell(const Cell& cell, Shown& shown, std::string& out);
    void drawCursor(const Frame& frame, std::string& out);

    ColorMode mode_;
    bool linuxConsole_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Shown> shown_;
    bool fullRedraw_ = true;
    int row_ = 0;  // the terminal's cursor, 0 when not known
    int column_ = 0;
    static constexpr int borderPen = -2;
    int sgr_ = -1;  // the attribute the terminal writes with, -1 when not known, borderPen
    bool cursorShown_ = false;
    int cursorStyle_ = -1;
};

}  // namespace prismola
