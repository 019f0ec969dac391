// Where the print rules put their bytes: the text screen, or standard output
// when it is redirected. The rules (fit, zones, separators) are written once
// against this and work the same on both.
#pragma once

#include <cstdint>
#include <string_view>

namespace prismola {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // 0-based print column c0; equals width() while a wrap is pending.
    virtual int printColumn() const = 0;
    virtual int width() const = 0;

    virtual void putText(std::string_view bytes) = 0;
    virtual void newLine() = 0;
};

}  // namespace prismola
