// Turns the bytes a terminal sends into PC keys. Pure: the caller reads the
// bytes and keeps the clock; the decoder only says when the bytes it holds
// may still grow into a longer key, so that the caller waits a little for
// the rest before asking again with the wait timed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/device/pc_key.hpp"

namespace prismola {

class KeyDecoder {
public:
    // lineFeedIsEnter: a line feed is the Enter key, for a terminal whose
    // keypad Enter sends it (Ctrl-J, which sends the same byte, then finishes
    // the line too). A pasted line feed stays text.
    explicit KeyDecoder(bool lineFeedIsEnter = false) : lineFeedIsEnter_(lineFeedIsEnter) {}
    // Bytes as read from the terminal, in order, in reads of any size.
    void feed(const std::uint8_t* bytes, std::size_t count);
    // The next key the bytes so far make, or nothing. While the held bytes
    // could still be the start of a longer sequence it returns nothing and
    // incomplete() is true; after a short wait with no more bytes, next(true)
    // takes them as what they are (a lone ESC is the Esc key, an unfinished
    // sequence is dropped).
    std::optional<PcKey> next(bool timedOut = false);
    bool incomplete() const;  // bytes held that may become a key with more input
    // The cursor colour the terminal last reported (the text of its answer
    // to OSC 12 ; ?, such as "rgb:cccc/cccc/cccc"), nothing before any.
    const std::optional<std::string>& reportedCursorColour() const { return cursorColour_; }
    // Whether the terminal has answered the question for its device
    // attributes: every answer to a question asked before it is in by then.
    bool attributesReported() const { return attributesReported_; }
    void clear();  // typed-ahead keys discarded: every held byte goes

private:
    std::span<const std::uint8_t> held() const;
    void take(std::size_t count);
    bool skipSequence(bool timedOut);
    bool skipReport(bool timedOut);

    bool lineFeedIsEnter_;
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;  // bytes_ before it are decoded
    bool pasting_ = false;
    bool skipping_ = false;        // inside an over-long sequence, whose bytes are not kept
    bool skippingReport_ = false;  // inside an over-long report, likewise
    std::optional<std::string> cursorColour_;
    bool attributesReported_ = false;
};

}  // namespace prismola
