// Whether text holds a byte below a bound, eight bytes at a time: the test
// that lets print output take a whole string at once when it holds no
// control byte (below 32 for the screen, below 14 for redirected output).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace prismola {

// The top bit of a byte set where the word holds a byte below `bound`; no
// bit at all where it holds none. Subtracting `bound` from every byte
// (0x0101010101010101 * bound) borrows out of the lowest such byte and shows
// its top bit; a borrow starts only at such a byte, and & ~word keeps the
// bytes of 128 and more from counting. So the result is zero exactly when
// no byte is below the bound, for any bound up to 128 (a byte above may be
// marked by a borrow, which only the "none" answer could tell).
template <std::uint8_t bound>
constexpr std::uint64_t bytesBelow(std::uint64_t word) {
    static_assert(bound <= 128);
    return (word - 0x0101010101010101ULL * bound) & ~word & 0x8080808080808080ULL;
}

// The plain form: byte by byte.
template <std::uint8_t bound>
bool holdsByteBelowPlain(std::string_view text) {
    for (const char c : text)
        if (static_cast<std::uint8_t>(c) < bound) return true;
    return false;
}

// Eight bytes at a time, the rest byte by byte.
template <std::uint8_t bound>
bool holdsByteBelow(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (bytesBelow<bound>(word) != 0) return true;
    }
    for (; i < text.size(); ++i)
        if (static_cast<std::uint8_t>(text[i]) < bound) return true;
    return false;
}

}  // namespace prismola
