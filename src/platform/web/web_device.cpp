#include "platform/web/web_device.hpp"

#include "platform/web/browser_keys.hpp"

namespace prismola {
namespace {

// While output runs (a long table), a frame is handed to the page and the
// browser given its event loop every yieldInterval, so that the table is
// seen to grow and the page stays responsive. A yield costs up to a frame
// time (the browser draws first), so it is several frames apart: a
// quarter of the time at most goes to it. In between the program runs on
// without looking at the clock more than once per asksPerLook frames
// offered. Output shorter than the interval (the table of n = 14) runs
// through without a yield.
constexpr double yieldInterval = 50.0;  // ms
constexpr int asksPerLook = 32;

}  // namespace

bool WebDevice::frameDue(bool urgent) {
    if (urgent) return true;
    if (--asksLeft_ > 0) return false;
    asksLeft_ = asksPerLook;
    return page_.now() - lastYield_ >= yieldInterval;
}

void WebDevice::present(const Frame& frame, bool urgent) {
    page_.show(frame, urgent);
    shown_ = true;
    // Let the page draw it (and take keys) before the output goes on.
    if (!urgent) sleep(0, false);
}

void WebDevice::sleep(int milliseconds, bool wakeOnInput) {
    page_.sleep(milliseconds, wakeOnInput);
    lastYield_ = page_.now();
}

void WebDevice::takeInput() {
    while (keys_.empty()) {
        const std::optional<PageInput> input = page_.nextInput();
        if (!input) return;
        switch (input->kind) {
            case PageInput::Kind::Break: keys_.push_back(ctrlBreakKey); break;
            case PageInput::Kind::Paste:
                for (const PcKey key : pastedKeys(input->text)) keys_.push_back(key);
                break;
            case PageInput::Kind::Key:
                const BrowserKey event{input->code, input->text, input->shift,
                                       input->ctrl, input->alt,  input->altGraph};
                if (const std::optional<PcKey> key = pcKeyOf(event)) keys_.push_back(*key);
                break;
        }
    }
}

bool WebDevice::keyReady() {
    takeInput();
    return !keys_.empty();
}

void WebDevice::waitForKey(int milliseconds) {
    if (!keyReady()) sleep(milliseconds, true);
}

std::optional<PcKey> WebDevice::takeKey() {
    while (!keyReady()) sleep(-1, true);
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
}

void WebDevice::flushKeys() {
    while (page_.nextInput()) {}
    keys_.clear();
}

}  // namespace prismola
