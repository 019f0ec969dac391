#include "platform/web/web_device.hpp"

#include "platform/web/browser_keys.hpp"

namespace prismola {

void WebDevice::present(const Frame& frame, bool inputAwaited) {
    page_.show(frame, inputAwaited);
    shown_ = true;
    // Let the page draw it (and take keys) before the output goes on.
    if (!inputAwaited) page_.sleep(0, false);
}

void WebDevice::takeInput(std::deque<PcKey>& keys) {
    while (const std::optional<PageInput> input = page_.nextInput()) {
        switch (input->kind) {
            case PageInput::Kind::Break: keys.push_back(ctrlBreakKey); break;
            case PageInput::Kind::Paste:
                for (const PcKey key : pastedKeys(input->text)) keys.push_back(key);
                break;
            case PageInput::Kind::Key:
                const BrowserKey event{input->code, input->text, input->shift,
                                       input->ctrl, input->alt,  input->altGraph};
                if (const std::optional<PcKey> key = pcKeyOf(event)) keys.push_back(*key);
                break;
        }
    }
}

// A wait gives the browser its event loop until an event comes (or the time
// is up).
bool WebDevice::readKeys(std::deque<PcKey>& keys, int milliseconds) {
    const std::size_t before = keys.size();
    takeInput(keys);
    if (keys.size() == before && milliseconds != 0) {
        page_.sleep(milliseconds, true);
        takeInput(keys);
    }
    return true;
}

void WebDevice::dropTypedAhead() {
    while (page_.nextInput()) {}
}

}  // namespace prismola
