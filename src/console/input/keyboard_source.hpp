// The keyboard as the line editor and the key poll see it: key events with a
// look-ahead slot of one, shared by both, so that a key seen by keyWaiting is
// the next key either of them reads.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/device/pc_key.hpp"

namespace prismola {

class KeyQueue;

struct KeyEvent {
    enum class Kind : std::uint8_t { Character, Extended, CtrlBreak };
    Kind kind;
    std::uint8_t code;  // the character byte, or the scan code

    static constexpr KeyEvent character(std::uint8_t c) { return {Kind::Character, c}; }
    static constexpr KeyEvent extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
    static constexpr KeyEvent ctrlBreak() { return {Kind::CtrlBreak, 0}; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The extended keys the program knows; every other one, and the character
// 253, is read and dropped.
bool isKnownExtendedKey(std::uint8_t scan);
std::optional<KeyEvent> keyEventOf(PcKey key);

class KeyboardSource {
public:
    explicit KeyboardSource(KeyQueue& keys) : keys_(keys) {}

    // Never waits. True when the slot holds a key, or the one key the device
    // had ready became one; also true once the keyboard has ended, so that
    // a waiting loop goes on to readKey and learns of it.
    bool keyWaiting();
    // The slot's key, or the next key that becomes an event; nothing once
    // the keyboard has gone away.
    std::optional<KeyEvent> readKey();
    // Sleeps until a key is ready or the device has acted on a signal, so
    // that a loop asking keyWaiting makes no system calls while nothing
    // happens.
    void idle();
    // Every key typed ahead, the slot's included, is dropped.
    void discardTyped();

private:
    KeyQueue& keys_;
    std::optional<KeyEvent> slot_;
    bool ended_ = false;
};

}  // namespace prismola
