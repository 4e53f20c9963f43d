#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Keeps frames to the display's rate where nothing else does: without vsync, or on a frame
// that presented nothing (and so did not wait for the display). It sleeps until the next
// frame is due rather than spinning; a frame that ran late starts a new schedule instead of
// rushing the following ones to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer();
    // For tests: a clock and a sleep of their own.
    FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil);

    // Frames a second; 60 for anything not positive.
    void SetRate(int framesPerSecond);
    Clock::duration Period() const { return m_period; }

    // Called once at the end of every frame. `waited`: the frame already waited for the
    // display (a vsync present), so the next one is due a period from now; a "wait" that
    // ended less than half a period after the frame before counts as none.
    void EndFrame(bool waited);

private:
    std::function<Clock::time_point()> m_now;
    std::function<void(Clock::time_point)> m_sleepUntil;
    Clock::duration m_period;
    Clock::time_point m_next{};
    Clock::time_point m_last{}; // when the frame before ended
    bool m_started = false;
};

} // namespace engine
