// The texts with which a run ends: the report of a raised error (CR LF, the
// text, where it happened, CR LF) and that of a low-level fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/errors/run_time_error.hpp"

namespace prismola {

inline constexpr std::string_view moduleName = "PRISMOLA";

// Where a fault happened, shown in the report as SSSS:OOOO. Each statement of
// the dialogue that can fail has a fixed pair (the dialogue's table of them).
struct CodeLocation {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
};

// Numbers below 0x9800 name the location, with " in " before it below 0x9400.
std::string errorReport(ErrorNumber number, CodeLocation location);

// CR LF "Laufzeitfehler " and the record of the fault R6000 + n.
std::string systemFaultReport(int n);

}  // namespace prismola
