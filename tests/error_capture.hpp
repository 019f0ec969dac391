// Runs a piece of code and tells which ErrorNumber it raised, if any.
#pragma once

#include <optional>

#include "support/errors/run_time_error.hpp"

namespace prismola::testing {

template <class F>
std::optional<ErrorNumber> raisedError(F&& f) {
    try {
        f();
    } catch (const RunTimeError& error) {
        return error.number;
    }
    return std::nullopt;
}

}  // namespace prismola::testing
