#include "console/input/nearest_double.hpp"

#include <cfloat>
#include <charconv>
#include <system_error>

#include "support/errors/run_time_error.hpp"

namespace prismola {

double nearestDouble(std::string_view digits, std::int64_t exponent) {
    if (digits.empty()) return 0;
    // The value lies in [10^(order-1), 10^order): far outside the doubles'
    // range the text is never built, so its exponent stays short.
    const std::int64_t order = static_cast<std::int64_t>(digits.size()) + exponent;
    if (order > 309) raiseError(overflowError);
    if (order < -324) return 0;

    char text[64];
    char* end = text + digits.copy(text, sizeof text - 24);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;

    // from_chars rounds correctly, to nearest with ties to even.
    double value = 0;
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
        if (order > 0) raiseError(overflowError);
        return 0;
    }
    if (value >= DBL_MAX) raiseError(overflowError);
    return value;
}

}  // namespace prismola
