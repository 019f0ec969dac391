#include "support/run_time_error.hpp"

namespace prismola {
namespace {
CodeLocation statementLocation{};
}

CodeLocation currentLocation() { return statementLocation; }
void setCurrentLocation(CodeLocation location) { statementLocation = location; }

void raiseError(ErrorNumber number) { throw RunTimeError{number, statementLocation}; }

}  // namespace prismola
