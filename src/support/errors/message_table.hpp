// Every text of reports, prompts and input messages, by number, in CP437.
// Kept in its stored form: "<<FMSG>>", then records of a 16-bit
// little-endian number, the text and a NUL, ended by the number 0xFFFF.
#pragma once

#include <optional>
#include <string_view>

#include "support/errors/run_time_error.hpp"

namespace prismola {

// The stored table, every byte of it.
std::string_view messageTableBytes();

// The text of the first record with the number, scanning from the front.
std::optional<std::string_view> lookupMessage(ErrorNumber number);

// The text a report shows for an error: entry 0x1000 + n for the numbered
// errors, the entry of the number itself otherwise, and the text of 0x10FF
// when there is none.
std::string_view errorText(ErrorNumber number);

inline constexpr ErrorNumber correctTheInput = 0x8000;
inline constexpr ErrorNumber pressAnyKey = 0x8007;
inline constexpr ErrorNumber interruptedMark = 0x800D;

}  // namespace prismola
