/*
 * Prints one item, then moves the column as its separator asks. Numbers become text with a
 * trailing blank, which counts when the fit is tested, and take the same path as strings.
 */
#include "console/output/print_item.hpp"

#include "console/output/number_text.hpp"

namespace prismola {
namespace {

constexpr int zoneWidth = 14;

void putSeparator(PrintTarget& target, Separator separator) {
    switch (separator) {
        case Separator::Semicolon: return;
        case Separator::EndOfLine: target.newLine(); return;
        case Separator::Comma: {
            const int c0 = target.printColumn();
            const int s = zoneWidth - c0 % zoneWidth;
            // The whole next zone must fit, not just its start: at width 80, column 20 gives s = 8
            // and blanks up to 28, but column 60 gives 10 + 14 > 20 and a new line.
            if (s + zoneWidth <= target.width() - c0) {
                static constexpr std::string_view blanks = "              ";
                target.putText(blanks.substr(0, static_cast<std::size_t>(s)));
            } else if (c0 > 0) {
                target.newLine();
            }
            return;
        }
    }
}

}  // namespace

void printItem(PrintTarget& target, std::string_view text, Separator separator) {
    // An item that does not fit in the rest of the line starts a new one,
    // unless the line is still empty.
    const int c0 = target.printColumn();
    if (c0 > 0 && (text.size() >= 256 || static_cast<int>(text.size()) > target.width() - c0)) target.newLine();
    target.putText(text);
    putSeparator(target, separator);
}

void printItem(PrintTarget& target, double value, Separator separator) {
    NumberText text = numberText(value);
    text.push(' ');
    printItem(target, text.view(), separator);
}

}  // namespace prismola
