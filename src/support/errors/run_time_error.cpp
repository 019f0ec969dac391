/*
 * Throws the bare number; the catcher has to supply the location.
 */
#include "support/errors/run_time_error.hpp"

namespace prismola {

void raiseError(ErrorNumber number) { throw RunTimeError{number}; }

}  // namespace prismola
