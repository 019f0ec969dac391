// The number text the plain way, to read before number_text.cpp and to hold
// it to: the digits cut one at a time from the same scaled fraction, the
// layout written out character by character. The program itself uses the
// fast form, which makes and places the sixteen digits a word at a time.
#pragma once

#include <string>

namespace prismola {

std::string plainNumberText(double value);

}  // namespace prismola
