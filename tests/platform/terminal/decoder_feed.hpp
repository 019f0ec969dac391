// Bytes fed to a KeyDecoder and the keys taken from it, for the decoder's
// tests; PcKey printed as {character,scan} in hex in their messages.
#pragma once

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

namespace prismola {

inline void PrintTo(const PcKey& key, std::ostream* os) {
    *os << std::hex << std::setfill('0') << '{' << std::setw(2) << int{key.character} << ',' << std::setw(2)
        << int{key.scan} << '}';
}

using Keys = std::vector<PcKey>;

inline void feed(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Every key the decoder gives now; with timedOut, also what it held while
// waiting for more bytes.
inline Keys drain(KeyDecoder& decoder, bool timedOut = false) {
    Keys keys;
    while (const auto key = decoder.next(timedOut)) keys.push_back(*key);
    return keys;
}

}  // namespace prismola
