// The terminal's keyboard: the bytes it sends, read as they come and turned
// into PC keys. A wait for them also ends when a signal handler has left a
// request (a resize, a continue, Ctrl-Break); a byte that may begin a longer
// sequence (a lone ESC) waits a moment for the rest. Answers to the
// program's questions are noted by the decoder, never handed on as keys.
#pragma once

#include <deque>

#include "platform/device/pc_key.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace prismola {

class TerminalKeyboard {
public:
    TerminalKeyboard(int fd, bool lineFeedIsEnter) : fd_(fd), decoder_(lineFeedIsEnter) {}

    // Waits at most the given time (negative: no limit) for bytes, takes all
    // there are, and appends the keys they make.
    void read(std::deque<PcKey>& keys, int milliseconds);
    // What is typed ahead goes: read and decoded, so that an answer among it
    // still counts, and its keys dropped.
    void dropTypedAhead();
    // The terminal has gone: no byte will come any more.
    bool ended() const { return ended_; }
    const KeyDecoder& decoder() const { return decoder_; }

private:
    // Waits for bytes or a wake; true when bytes were read.
    bool readBytes(int milliseconds);

    int fd_;
    KeyDecoder decoder_;
    bool ended_ = false;
};

}  // namespace prismola
