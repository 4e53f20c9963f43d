/*
 * Converts between seconds since 1970 and calendar dates with integer arithmetic alone. Seconds
 * are split into whole days and a time of day by FloorDiv, so moments before 1970 work as well.
 * The conversions apply no time zone: the result is on whichever clock the seconds were counted.
 */
#include "platform/Clock.h"

#include <cstdio>

namespace platform {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// Rounds toward minus infinity where plain division rounds toward zero: -1 / 86400 gives -1 here,
// so one second before 1970 belongs to the day before.
int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Howard Hinnant's days_from_civil / civil_from_days: exact for every proleptic Gregorian
// date, with no dependence on the C library's time zone state.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years start in March here, which puts the leap day last. For 1970-01-01 y becomes 1969, era
    // 4, yoe 369, doy 306 and doe 135080, and the sum is day 0.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

int32_t Clock::HoursSince1970() const
{
    return static_cast<int32_t>(LocalSeconds() / 3600);
}

CivilTime Clock::ToCivil(int64_t seconds)
{
    const int64_t days = FloorDiv(seconds, SECONDS_PER_DAY);
    const int64_t secs = seconds - days * SECONDS_PER_DAY;

    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February, which belong to the
    // next calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;

    CivilTime t;
    t.year = yoe + era * 400 + (m <= 2 ? 1 : 0);
    t.month = static_cast<int32_t>(m);
    t.day = static_cast<int32_t>(d);
    t.hour = static_cast<int32_t>(secs / 3600);
    t.minute = static_cast<int32_t>(secs / 60 % 60);
    t.second = static_cast<int32_t>(secs % 60);
    return t;
}

// Fields are not range-checked: hour 24 simply counts as midnight of the next day.
int64_t Clock::FromCivil(const CivilTime& t)
{
    return DaysFromCivil(t.year, t.month, t.day) * SECONDS_PER_DAY + t.hour * int64_t(3600) +
           t.minute * int64_t(60) + t.second;
}

Weekday Clock::WeekdayOf(int64_t seconds)
{
    // 1970-01-01 was a Thursday.
    const int64_t days = FloorDiv(seconds, SECONDS_PER_DAY);
    // A remainder that is never negative: day -1 gives 3, Wednesday, and day -5 gives 6, Saturday.
    const int64_t wd = days + 4 - FloorDiv(days + 4, 7) * 7;
    return static_cast<Weekday>(wd);
}

std::string Clock::IsoUtc(int64_t seconds)
{
    const CivilTime t = ToCivil(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(t.year),
                  t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

} // namespace platform
