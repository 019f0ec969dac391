// The grammar of what terminals send for keys: plain bytes, UTF-8, Alt as
// an ESC prefix, the CSI and SS3 sequences of the xterm, VT220, rxvt and
// Linux console families, st's editing commands, the keypad in application
// mode, bracketed paste, and the answers to the questions for the cursor
// colour and for the device attributes. One token at a time from the front of the bytes held; the decoder
// keeps the bytes and the modes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/device/pc_key.hpp"

namespace prismola {

// A CSI sequence longer than this is garbage: its bytes are not kept.
constexpr std::size_t maxSequenceBody = 32;
// A report (OSC) longer than this is no answer to the program's question:
// its bytes are not kept. A colour's answer is about 25 bytes.
constexpr std::size_t maxReportBody = 96;

struct KeyToken {
    enum class Effect : std::uint8_t {
        None,
        PasteStart,
        PasteEnd,
        SkipSequence,      // the sequence ran past maxSequenceBody: drop its rest up to its final byte
        SkipReport,        // the report ran past maxReportBody: drop its rest up to its end
        CursorColour,      // the terminal's answer to the question for its cursor colour: text
        DeviceAttributes,  // the terminal's answer to the question for its device attributes
    };
    std::size_t length = 0;  // bytes taken; 0: the bytes may still become a longer token
    std::optional<PcKey> key;
    Effect effect = Effect::None;
    std::span<const std::uint8_t> text;  // CursorColour: the colour as the terminal names it
};

// The token at the front of bytes (at least one byte). With timedOut no more
// bytes are coming for now, so a start of a sequence is taken as what it is.
KeyToken readKeyToken(std::span<const std::uint8_t> bytes, bool pasting, bool timedOut);

}  // namespace prismola
