/*
 * Checks the frame pacer against a clock that moves only when told to, so no test really sleeps.
 * Frame adds the work to the clock and calls EndFrame; if the pacer asks for a sleep, the callback
 * notes the wake-up time and jumps the clock there. The length that Frame returns is then compared
 * with the pacer's period.
 */
#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A virtual clock: work advances it by hand, sleeping jumps it to the wake-up time.
class Pacing : public ::testing::Test {
protected:
    using Clock = FramePacer::Clock;
    Clock::time_point now{Clock::duration(1'000'000'000)};
    std::vector<Clock::time_point> wakeUps;
    FramePacer pacer{[this] { return now; },
                     [this](Clock::time_point t) {
                         wakeUps.push_back(t);
                         // Time never runs backwards: a wake-up time that has already passed
                         // leaves the clock where it is.
                         if (t > now)
                             now = t;
                     }};
    // A frame of `work`, then the pacer; returns how long the frame lasted, start to start.
    Clock::duration Frame(Clock::duration work, bool waited = false)
    {
        const Clock::time_point start = now;
        now += work;
        pacer.EndFrame(waited);
        return now - start;
    }
};

TEST_F(Pacing, FramesWithoutVsyncLastOnePeriodBySleepingNotSpinning)
{
    Frame(2ms); // starts the schedule
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Frame(5ms), pacer.Period()) << "frame " << i;
    // Six frames but five sleeps, as the first frame only sets the schedule.
    EXPECT_EQ(wakeUps.size(), 5u) << "one sleep a frame";
    const Clock::time_point first = wakeUps.front();
    // Five wake-ups have four gaps between them; lateness that added up would make the span
    // longer.
    EXPECT_EQ(wakeUps.back() - first, 4 * pacer.Period()) << "on schedule, not drifting";
}

TEST_F(Pacing, ALateFrameStartsANewScheduleInsteadOfABurst)
{
    Frame(1ms);
    Frame(1ms);
    // Keeping to the old schedule would cut the following frames short until they had caught up.
    EXPECT_EQ(Frame(50ms), 50ms) << "three periods late: no sleep";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(4ms), pacer.Period()) << "the next frames still get a whole period each";
}

TEST_F(Pacing, AVsyncWaitPacesItselfAndAnUnpresentedFrameAfterItSleeps)
{
    Frame(1ms);
    EXPECT_EQ(Frame(16ms, true), 16ms) << "the display waited: no sleep on top";
    EXPECT_TRUE(wakeUps.empty());
    EXPECT_EQ(Frame(1ms, false), pacer.Period()) << "a frame with nothing new presents nothing, so it sleeps";
}

TEST_F(Pacing, AVsyncThatReturnedAtOnceIsNoWait)
{
    Frame(1ms);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(2ms, true), pacer.Period()) << "frame " << i;
}

TEST_F(Pacing, TheRateIsTheDisplaysOrSixty)
{
    pacer.SetRate(120);
    EXPECT_NEAR(std::chrono::duration<double>(pacer.Period()).count(), 1.0 / 120, 1e-9);
    // A rate of zero has no period of its own, so sixty takes its place.
    pacer.SetRate(0);
    EXPECT_NEAR(std::chrono::duration<double>(pacer.Period()).count(), 1.0 / 60, 1e-9);
}

} // namespace
