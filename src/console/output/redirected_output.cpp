#include "console/output/redirected_output.hpp"

#include <algorithm>
#include <cstring>

#include "console/output/bytes_below.hpp"
#include "platform/device/os_services.hpp"
#include "support/errors/device_errors.hpp"

namespace prismola {

namespace {

template <typename Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

template <typename Word>
void store(char* bytes, Word word) {
    std::memcpy(bytes, &word, sizeof word);
}

// Text with a byte below 14 takes putControlText: 14 = 13 + 1 is the least
// bound that covers the bytes it acts on (9 to 13); the few below 9 go out
// as they are there too.
constexpr std::uint8_t controlBound = 14;

constexpr std::uint64_t lowBytes(std::uint64_t word) { return bytesBelow<controlBound>(word); }

// Print items are short (a number text and its blank are at most 24
// bytes): up to this many are copied and tested by fixed loads and stores.
constexpr std::size_t shortText = 32;

// Copies text of at most shortText bytes to `to` by two overlapping loads
// and stores of a fixed size, and tells whether it held no byte below 14.
bool copyPlainText(char* to, std::string_view text) {
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size >= 16) {
        const auto a = load<std::uint64_t>(from), b = load<std::uint64_t>(from + 8);
        const auto c = load<std::uint64_t>(from + size - 16), d = load<std::uint64_t>(from + size - 8);
        store(to, a);
        store(to + 8, b);
        store(to + size - 16, c);
        store(to + size - 8, d);
        return (lowBytes(a) | lowBytes(b) | lowBytes(c) | lowBytes(d)) == 0;
    }
    if (size >= 8) {
        const auto a = load<std::uint64_t>(from), b = load<std::uint64_t>(from + size - 8);
        store(to, a);
        store(to + size - 8, b);
        return (lowBytes(a) | lowBytes(b)) == 0;
    }
    if (size >= 4) {
        const auto a = load<std::uint32_t>(from), b = load<std::uint32_t>(from + size - 4);
        store(to, a);
        store(to + size - 4, b);
        return lowBytes(std::uint64_t{a} << 32 | b) == 0;
    }
    bool plain = true;
    for (std::size_t i = 0; i < size; ++i) {
        to[i] = from[i];
        plain = plain && static_cast<std::uint8_t>(from[i]) >= controlBound;
    }
    return plain;
}

}  // namespace

void RedirectedOutput::write(std::string_view bytes) {
    if (char* const to = os_.reserve(bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), to);
        os_.commit(bytes.size());
        return;
    }
    checkOutput(os_.writeBytes(bytes));
}

void RedirectedOutput::putText(std::string_view bytes) {
    // Straight into the output buffer, tested on the way: the bytes count
    // only when they held no control byte.
    char* const to = bytes.size() <= shortText ? os_.reserve(shortText) : nullptr;
    if (to != nullptr) [[likely]] {
        if (copyPlainText(to, bytes)) [[likely]] {
            os_.commit(bytes.size());
            outputColumn_ = static_cast<std::uint8_t>(outputColumn_ + bytes.size());
            return;
        }
    } else if (!holdsByteBelow<controlBound>(bytes)) {
        write(bytes);
        outputColumn_ = static_cast<std::uint8_t>(outputColumn_ + bytes.size());
        return;
    }
    putControlText(bytes);
}

void RedirectedOutput::putControlText(std::string_view bytes) {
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
            case 9: column = static_cast<std::uint8_t>(((static_cast<int>(column) - 1) / 8 + 1) * 8 + 1); break;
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
    // Once a row: the two bytes stored as they are, with no call to copy them.
    if (char* const to = os_.reserve(2)) [[likely]] {
        to[0] = '\r';
        to[1] = '\n';
        os_.commit(2);
    } else {
        write("\r\n");
    }
    outputColumn_ = 1;
}

}  // namespace prismola
