/*
 * Keys pass from the device into keys_ through read alone, which leaves the device unasked once
 * ended_ is set.
 */
#include "platform/device/key_queue.hpp"

namespace prismola {

void KeyQueue::read(int milliseconds) {
    if (!ended_) ended_ = !device_.readKeys(keys_, milliseconds);
}

bool KeyQueue::keyReady() {
    if (keys_.empty()) read(0);
    return !keys_.empty() || ended_;
}

void KeyQueue::waitForKey(int milliseconds) {
    if (keys_.empty()) read(milliseconds);
}

std::optional<PcKey> KeyQueue::takeKey() {
    // A read may return without a key, so ask again until one comes or the keyboard ends.
    while (keys_.empty()) {
        if (ended_) return std::nullopt;
        read(-1);
    }
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void KeyQueue::flushKeys() {
    device_.dropTypedAhead();
    keys_.clear();
}

}  // namespace prismola
