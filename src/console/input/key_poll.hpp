// The key wait after the table, and the short strings it is compared with.
// A key string has 0, 1 or 2 bytes: empty when no key was waiting, the
// character, or 0 and the scan code of an extended key.
#pragma once

#include <cstdint>
#include <string>

namespace prismola {

struct TextIo;

// From the keyboard: the key waiting, or the empty string when none came
// (after the keyboard's idle wait, which ends at a key or at a signal the
// device has acted on, so that the caller's loop does not spin). Ctrl-Break
// is dropped. From redirected standard input: the next byte, whatever it
// is; its end is the normal end of the run.
std::string pollKey(TextIo& io);

// The one-byte string of the code 0-255; any other code is error 5.
std::string charString(std::int16_t code);
// A fresh value is moved into the variable, one that belongs elsewhere copied.
inline void assignString(std::string& variable, std::string&& value) { variable = std::move(value); }
inline void assignString(std::string& variable, const std::string& value) { variable = value; }
inline bool stringsEqual(const std::string& a, const std::string& b) { return a == b; }

}  // namespace prismola
