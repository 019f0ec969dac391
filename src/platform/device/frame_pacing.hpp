// How a device whose drawing costs time paces the frames of running output:
// the clock is looked at on one ask in asksPerLook only (while output runs a
// frame is offered every few hundred nanoseconds), and a frame is due when
// the interval has passed since the last one drawn; an urgent frame (the
// program is about to wait for input) is always due. The clock is the
// device's own, read between looks and decide.
#pragma once

#include <chrono>
#include <utility>

namespace prismola {

class FramePacing {
public:
    // About one frame of a 60 Hz display: faster output is not seen anyway.
    static constexpr std::chrono::nanoseconds interval = std::chrono::milliseconds(16);
    static constexpr int asksPerLook = 32;

    // Whether this ask looks at the clock.
    bool looks(bool urgent) {
        if (!urgent && --asksLeft_ > 0) return false;
        asksLeft_ = asksPerLook;
        return true;
    }
    // The answer for the time read; kept for the present that follows.
    bool decide(bool urgent, std::chrono::nanoseconds now) {
        askedAt_ = now;
        due_ = urgent || now - lastDrawn_ >= interval;
        return due_;
    }
    // Whether present draws its frame: by the answer kept, where the caller
    // asked frameDue just before (as a rule), so that nothing is asked twice;
    // else by asking frameDue (the device's, which ends in decide) once. No
    // answer is kept after either.
    template <class Ask>
    bool presentDue(bool urgent, Ask&& frameDue) {
        if (std::exchange(due_, false)) return true;
        const bool due = std::forward<Ask>(frameDue)(urgent);
        due_ = false;
        return due;
    }
    // The frame decided on has been drawn.
    void drawn() { lastDrawn_ = askedAt_; }

private:
    std::chrono::nanoseconds lastDrawn_{};
    std::chrono::nanoseconds askedAt_{};
    bool due_ = false;
    int asksLeft_ = 1;
};

}  // namespace prismola
