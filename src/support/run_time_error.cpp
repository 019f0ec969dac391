/*
 * Holds the statement location, last error number and trap flag for the whole process; raiseError
 * picks its exception from them.
 */
#include "support/run_time_error.hpp"

namespace prismola {
namespace {

CodeLocation statementLocation{};
ErrorNumber lastErrorNumber = 0;
bool trapArmed = false;

}  // namespace

CodeLocation currentLocation() { return statementLocation; }
void setCurrentLocation(CodeLocation location) { statementLocation = location; }

ErrorNumber lastError() { return lastErrorNumber; }
void setLastError(ErrorNumber number) { lastErrorNumber = number; }

void raiseError(ErrorNumber number) {
    // Thrown before the assignment below, so a trapped error leaves the last error number
    // unchanged.
    if (trapArmed) throw TrappedError{number};
    lastErrorNumber = number;
    throw RunTimeError{number, statementLocation};
}

// Saving the old flag lets traps nest.
ErrorTrap::ErrorTrap() : wasArmed_(trapArmed) { trapArmed = true; }
ErrorTrap::~ErrorTrap() { trapArmed = wasArmed_; }

}  // namespace prismola
