#include "console/redirected_output.hpp"

#include <cstring>

#include "platform/os_services.hpp"
#include "support/device_errors.hpp"

namespace prismola {

namespace {

// Whether any byte lies below 14, eight bytes at a time: print items seldom
// hold a control byte at all.
bool holdsLowBytes(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word - 0x0E0E0E0E0E0E0E0EULL) & ~word & 0x8080808080808080ULL) return true;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<std::uint8_t>(bytes[i]) < 14) return true;
    return false;
}

}  // namespace

void RedirectedOutput::write(std::string_view bytes) {
    if (const int error = os_.writeOutput(bytes)) [[unlikely]]
        checkOutput(error);
}

void RedirectedOutput::putText(std::string_view bytes) {
    if (!holdsLowBytes(bytes)) [[likely]] {
        outputColumn_ = static_cast<std::uint8_t>(outputColumn_ + bytes.size());
        write(bytes);
        return;
    }
    // Only the bytes 9 to 13 do more than go out and count one column.
    unsigned column = outputColumn_;
    std::size_t counted = 0;  // bytes before this one are counted in column
    std::size_t written = 0;  // bytes before this one have been written
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned b = static_cast<std::uint8_t>(bytes[i]);
        if (b - 9u > 4u) [[likely]]
            continue;
        column = static_cast<std::uint8_t>(column + (i - counted));
        counted = i + 1;
        switch (b) {
            case 9:
                column = static_cast<std::uint8_t>(((static_cast<int>(column) - 1) / 8 + 1) * 8 + 1);
                break;
            case 10:
            case 13:
                write(bytes.substr(written, i - written));
                write("\r\n");
                written = i + 1;
                column = 1;
                break;
            default:  // 11, 12
                column = 1;
        }
    }
    outputColumn_ = static_cast<std::uint8_t>(column + (bytes.size() - counted));
    write(bytes.substr(written));
}

void RedirectedOutput::newLine() {
    write("\r\n");
    outputColumn_ = 1;
}

}  // namespace prismola
