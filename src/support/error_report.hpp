// The report of an error that ends the run, written to standard output:
// CR LF, the text, where it happened, CR LF.
#pragma once

#include <string>

#include "support/run_time_error.hpp"

namespace prismola {

inline constexpr std::string_view moduleName = "PRISMOLA";

std::string errorReport(const RunTimeError& error);

}  // namespace prismola
