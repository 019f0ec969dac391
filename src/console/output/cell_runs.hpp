// Runs of cells written at once: one cell into many (a blanked row, a
// cleared screen; a scroll blanks a row for every line printed), and a run
// of bytes into cells of one attribute (print output). The plain forms come
// first, cell by cell: what each computes, and what the fast forms beside
// them, four cells a word, are held to.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/device/console_device.hpp"

namespace prismola {

inline void fillCellsPlain(Cell* out, std::size_t count, Cell value) {
    for (std::size_t i = 0; i < count; ++i) out[i] = value;
}

inline void putCellsPlain(Cell* out, std::string_view bytes, TextAttribute attribute) {
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = Cell{static_cast<std::uint8_t>(bytes[i]), attribute};
}

// The two-byte cell is otherwise stored one by one.
inline void fillCells(Cell* out, std::size_t count, Cell value) {
    std::uint16_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    const std::uint64_t four = pattern * 0x0001000100010001ULL;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(static_cast<void*>(out + i), &four, sizeof four);
    for (; i < count; ++i) out[i] = value;
}

// Four bytes at a time where the cell's character comes first in memory:
// each byte spread to every other byte of a word, the attribute in the
// bytes between.
inline void putCells(Cell* out, std::string_view bytes, TextAttribute attribute) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(sizeof(Cell) == 2 && offsetof(Cell, character) == 0);
        const std::uint64_t attributes = attribute * 0x0100010001000100ULL;
        for (; i + 4 <= bytes.size(); i += 4) {
            std::uint32_t four;
            std::memcpy(&four, bytes.data() + i, sizeof four);
            std::uint64_t x = four;
            x = (x | x << 16) & 0x0000FFFF0000FFFFULL;
            x = (x | x << 8) & 0x00FF00FF00FF00FFULL;
            x |= attributes;
            std::memcpy(static_cast<void*>(out + i), &x, sizeof x);
        }
    }
    for (; i < bytes.size(); ++i) out[i] = Cell{static_cast<std::uint8_t>(bytes[i]), attribute};
}

}  // namespace prismola
