// When the screen hands the device a frame: before every wait for input
// (the frame is urgent), and while output runs, once the device's frame
// interval has passed since the last frame drawn, or since output resumed
// after a wait. Faster output is not seen anyway, and a device whose drawing
// costs time (a terminal, the page) keeps up. While output runs a frame is
// offered every few hundred nanoseconds, so the clock is looked at on one
// offer in asksPerLook only.
#pragma once

#include <chrono>
#include <optional>

namespace prismola {

class FramePacing {
public:
    using Clock = std::chrono::nanoseconds (*)();
    static constexpr int asksPerLook = 32;

    // Nothing: no frames while output runs, only the urgent ones.
    explicit FramePacing(std::optional<std::chrono::milliseconds> interval, Clock clock = steadyNow)
        : interval_(interval), clock_(clock) {}

    bool due(bool urgent) {
        if (urgent) return true;
        if (!interval_ || --asksLeft_ > 0) return false;
        asksLeft_ = asksPerLook;
        const std::chrono::nanoseconds now = clock_();
        // The first look after a wait: output has resumed, the interval counts from here.
        if (waited_) {
            waited_ = false;
            since_ = now;
            return false;
        }
        return now - since_ >= *interval_;
    }

    // The frame that was due has been drawn; after an urgent one the program
    // waits for input.
    void drawn(bool urgent) {
        if (urgent) {
            waited_ = true;
        } else {
            since_ = clock_();
        }
    }

    static std::chrono::nanoseconds steadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

private:
    std::optional<std::chrono::milliseconds> interval_;
    Clock clock_;
    std::chrono::nanoseconds since_{};
    bool waited_ = false;
    int asksLeft_ = 1;
};

}  // namespace prismola
