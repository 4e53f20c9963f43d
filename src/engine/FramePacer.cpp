#include "engine/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); })
{
}

FramePacer::FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil)
    : m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil))
{
    SetRate(60);
}

void FramePacer::SetRate(int framesPerSecond)
{
    const int rate = framesPerSecond > 0 ? framesPerSecond : 60;
    m_period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

void FramePacer::EndFrame(bool waited)
{
    // m_next is when the next frame is due to start.
    const Clock::time_point now = m_now();
    // Some drivers claim vsync and return at once: a wait shorter than half a frame was none.
    if (waited && m_started && now - m_last < m_period / 2)
        waited = false;
    Clock::time_point end = now;
    if (waited || !m_started || now > m_next + m_period) {
        // Anchored afresh: the display's wait just ended, the first frame, or a frame more
        // than a period late, which would otherwise be followed by a burst of short ones.
        m_started = true;
        m_next = now;
    } else if (now < m_next) {
        m_sleepUntil(m_next);
        end = m_next;
    }
    m_last = end;
    m_next += m_period;
}

} // namespace engine
