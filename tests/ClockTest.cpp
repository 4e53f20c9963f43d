#include "platform/FixedClock.h"
#include "platform/Settings.h"
#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::CivilTime;
using platform::Clock;
using platform::Weekday;

TEST(Clock, CivilDatesRoundTripAcrossLeapYearsAndTheEpoch)
{
    const std::pair<CivilTime, int64_t> cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 2, 29, 12, 0, 0}, 951825600},
        {{2024, 5, 3, 9, 30, 15}, 1714728615},
        {{2038, 1, 19, 3, 14, 8}, 2147483648},
        {{1900, 3, 1, 0, 0, 0}, -2203891200},
    };
    for (const auto& [civil, seconds] : cases) {
        EXPECT_EQ(Clock::FromCivil(civil), seconds) << civil.year << "-" << civil.month << "-" << civil.day;
        EXPECT_EQ(Clock::ToCivil(seconds), civil) << seconds;
    }
    EXPECT_EQ(Clock::IsoUtc(1714728615), "2024-05-03T09:30:15Z");
}

TEST(Clock, DayOfWeekAndHourCountUseTheLocalWallClock)
{
    // 2024-05-03 was a Friday; at 23:30 local time in UTC+9 it is still Friday locally
    // although it is 14:30 UTC.
    platform::FixedClock clock({2024, 5, 3, 23, 30, 0}, 9 * 3600);
    EXPECT_EQ(clock.DayOfWeek(), Weekday::FRIDAY);
    EXPECT_EQ(clock.NowSeconds(), Clock::FromCivil({2024, 5, 3, 14, 30, 0}));
    clock.Advance(30 * 60);
    EXPECT_EQ(clock.DayOfWeek(), Weekday::SATURDAY);
    EXPECT_EQ(Clock::WeekdayOf(0), Weekday::THURSDAY);
    EXPECT_EQ(Clock::WeekdayOf(-1), Weekday::WEDNESDAY);

    // Whole hours: 10:59 and 10:00 are in the same hour, 11:00 is the next one.
    clock.SetLocal({1970, 1, 2, 1, 30, 0});
    EXPECT_EQ(clock.HoursSince1970(), 25);
    clock.SetLocal({2024, 5, 3, 10, 59, 59});
    const int32_t h = clock.HoursSince1970();
    clock.SetLocal({2024, 5, 3, 10, 0, 0});
    EXPECT_EQ(clock.HoursSince1970(), h);
    clock.SetLocal({2024, 5, 3, 11, 0, 0});
    EXPECT_EQ(clock.HoursSince1970(), h + 1);
}

TEST(Clock, SystemClockAppliesTheOffsetSetting)
{
    platform::Settings settings;
    settings.Set("CLOCK_OFFSET_SECONDS", "0");
    platform::SystemClock clock(settings);
    const int64_t before = clock.NowSeconds();
    settings.Set("CLOCK_OFFSET_SECONDS", "172800");
    const int64_t after = clock.NowSeconds();
    EXPECT_GE(after - before, 172800);
    EXPECT_LE(after - before, 172802);
    // Local time differs from UTC by a zone offset of at most a day.
    EXPECT_LE(std::llabs(clock.LocalSeconds() - clock.NowSeconds()), 26 * 3600);
}

} // namespace
