// Emscripten 3.1.6's C++ library has std::from_chars for integers only. The
// C library's strtod (musl's) rounds correctly too, to nearest with ties to
// even, so the form for a double is built on it, with from_chars' report of
// a value outside the doubles' range. Included ahead of every source of the
// web build.
#pragma once

#include <charconv>
#include <version>

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    // strtod needs the text ended by a NUL; numbers here are short.
    char text[128];
    const size_t length = static_cast<size_t>(last - first);
    if (length == 0 || length >= sizeof text) return {first, errc::invalid_argument};
    memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    const int savedErrno = errno;
    errno = 0;
    const double result = strtod(text, &end);
    const bool outOfRange = errno == ERANGE && (result == 0 || isinf(result));
    errno = savedErrno;
    if (end == text) return {first, errc::invalid_argument};
    const char* stop = first + (end - text);
    if (outOfRange) return {stop, errc::result_out_of_range};
    value = result;
    return {stop, errc{}};
}

}  // namespace std
#endif
