// The keys typed ahead, for every back-end alike: what the device has handed
// over and nobody has taken yet, in the order typed, and the waits for more.
// The console parts above ask it, never the device.
#pragma once

#include <deque>
#include <optional>

#include "platform/device/console_device.hpp"

namespace prismola {

class KeyQueue {
public:
    explicit KeyQueue(ConsoleDevice& device) : device_(device) {}

    // Never waits and takes nothing. True when a key is there, and also once
    // the keyboard has ended, so that a waiting loop goes on to takeKey and
    // learns of it.
    bool keyReady();
    // At most the given time (negative: no limit) until a key is there,
    // without spinning; earlier when the device has acted on something from
    // outside (a resize, a continue after a stop).
    void waitForKey(int milliseconds);
    // The next key, waiting for it; nothing once the keyboard has ended.
    std::optional<PcKey> takeKey();
    // Every key typed ahead, here and on the device, is dropped.
    void flushKeys();

private:
    void read(int milliseconds);

    ConsoleDevice& device_;
    std::deque<PcKey> keys_;
    bool ended_ = false;
};

}  // namespace prismola
