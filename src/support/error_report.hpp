// The texts with which a run ends: the report of a raised error (CR LF, the
// text, where it happened, CR LF) and that of a low-level fault.
#pragma once

#include <string>

#include "support/run_time_error.hpp"

namespace prismola {

inline constexpr std::string_view moduleName = "PRISMOLA";

// Numbers below 0x9800 name the location, with " in " before it below 0x9400.
std::string errorReport(const RunTimeError& error);

// CR LF "Laufzeitfehler " and the record of the fault R6000 + n.
std::string systemFaultReport(int n);

}  // namespace prismola
