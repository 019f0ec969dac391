// The VGA 8 x 8 font in CP437 order, built into the program: the glyphs of
// Debian's console font Uni2-VGA8 (console-setup-linux) for the code points
// of the 256 CP437 codes, picked at build time by tools/font_atlas.cpp
// through the program's own CP437 table (cmake/console_font.cmake), as the
// web page's font is. 8 bytes a glyph, the top row first, the leftmost pixel
// in the high bit.
#pragma once

#include <cstdint>
#include <span>

namespace prismola {

std::span<const std::uint8_t, 256 * 8> vgaFont8x8();

}  // namespace prismola
