// Print output when standard output is not the terminal: bytes go out as
// they are, CR and LF each as CR LF, and a column count stands in for the
// cursor so that the fit rule and the zones work as on the screen.
#pragma once

#include <cstdint>

#include "console/output/print_target.hpp"

namespace prismola {

class OsServices;

class RedirectedOutput final : public PrintTarget {
public:
    explicit RedirectedOutput(OsServices& os, int width = 80) : os_(os), width_(width) {}

    int printColumn() const override { return static_cast<std::uint8_t>(outputColumn_ - 1); }
    int width() const override { return width_; }
    void putText(std::string_view bytes) override;
    void newLine() override;

    std::uint8_t outputColumn() const { return outputColumn_; }

private:
    void write(std::string_view bytes);
    // Text with a byte below 14 in it: kept apart so that the common case stays short.
    [[gnu::noinline]] void putControlText(std::string_view bytes);

    OsServices& os_;
    int width_;
    std::uint8_t outputColumn_ = 1;
};

}  // namespace prismola
