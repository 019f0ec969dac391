// The texts of reports, prompts and input messages, by number (CP437).
#pragma once

#include <optional>
#include <string_view>

#include "support/run_time_error.hpp"

namespace prismola {

std::optional<std::string_view> lookupMessage(ErrorNumber number);

// The text a report shows for an error: entry 0x1000 + n for the numbered
// errors, the entry of the number itself otherwise, and a fixed text when
// there is none.
std::string_view errorText(ErrorNumber number);

inline constexpr ErrorNumber correctTheInput = 0x8000;

}  // namespace prismola
