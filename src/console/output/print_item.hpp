// The print operation: an item (a byte string, or a double shown as its
// number text and one blank) followed by its separator.
#pragma once

#include <string_view>

#include "console/output/print_target.hpp"

namespace prismola {

enum class Separator { Semicolon, Comma, EndOfLine };

void printItem(PrintTarget& target, std::string_view text, Separator separator);
void printItem(PrintTarget& target, double value, Separator separator);

}  // namespace prismola
