// What the Linux console is given for 50 rows, and what the user is told
// when it refuses: the VGA 8 x 8 font laid out as the console takes it, the
// Unicode map that makes the UTF-8 of each CP437 glyph show that font's
// glyph, and the sentence that says why the rows could not be had. Knows
// nothing of descriptors; linux_console_font.cpp hands these to the kernel.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace prismola {

// The console takes a glyph as 32 rows of one byte each (for fonts up to 8
// pixels wide), whatever the font's height: the 8 rows of a glyph are
// followed by 24 unused ones.
inline constexpr int consoleGlyphBytes = 32;

// The 256 glyphs (8 bytes each, the top row first) as the console takes them.
std::vector<std::uint8_t> consoleFontData(std::span<const std::uint8_t, 256 * 8> glyphs);

// One entry of the console's Unicode map: the glyph shown for a code point.
struct UnicodeToGlyph {
    char32_t codePoint;
    std::uint16_t glyph;
};

// For a font in CP437 order: each code's code point (as the renderer writes
// it) to that code's glyph. Byte 0 is written as a blank, so U+0020 is the
// blank's own glyph, 0x20.
std::vector<UnicodeToGlyph> cp437UnicodeMap();

// Why the console did not come to show the rows: a call it refused, with
// its errno, or the rows it still had with the font loaded. ReadSize: with
// the font loaded, the console's size could not be read (error 0 where it
// answered a size of 0).
struct FontRefusal {
    enum class Step { SaveFont, LoadFont, ReadSize, StillTooSmall };
    Step step;
    int error = 0;    // errno of the refused call
    int columns = 0;  // what the console showed with the font (StillTooSmall)
    int rows = 0;
};

// The sentence for the user (CP437, no line end).
std::string fontRefusalText(const FontRefusal& refusal);

}  // namespace prismola
