// The 16 colours of the VGA text palette as 0xRRGGBB: the adapter's 6-bit
// DAC levels 0, 21, 42 and 63 times 255/63, rounded (00, 55, AA, FF), with
// brown (6) as AA5500. The terminal's 24-bit colours and the web page's
// pixels are made from it.
#pragma once

#include <array>
#include <cstdint>

namespace prismola {

// clang-format off
inline constexpr std::array<std::uint32_t, 16> vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// clang-format on

}  // namespace prismola
