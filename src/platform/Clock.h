#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Numbered as the days are counted in most calendars' APIs: Sunday first, from 0.
enum class Weekday : int32_t { SUNDAY = 0, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY };

// A calendar date and time of day, proleptic Gregorian, month and day from 1.
struct CivilTime {
    int64_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    bool operator==(const CivilTime&) const = default;
};

// The wall clock. Game logic takes its time from the frame; only the things that run on
// real days and hours (the lands' coin timers, the Friday badge, event time stamps) ask here.
class Clock {
public:
    virtual ~Clock() = default;

    // The current moment as seconds since 1970-01-01 00:00 UTC.
    virtual int64_t NowSeconds() const = 0;
    // The current reading of the local wall clock, counted in seconds from 1970-01-01 00:00
    // of that same clock: no time zone is taken out.
    virtual int64_t LocalSeconds() const = 0;

    CivilTime LocalTime() const { return ToCivil(LocalSeconds()); }
    Weekday DayOfWeek() const { return WeekdayOf(LocalSeconds()); }
    // Whole hours from 1970-01-01 00:00 to now on the local clock, truncated toward zero.
    int32_t HoursSince1970() const;

    static CivilTime ToCivil(int64_t seconds);
    static int64_t FromCivil(const CivilTime& time);
    static Weekday WeekdayOf(int64_t seconds);
    // "2024-05-03T09:30:00Z" for seconds since the epoch in UTC.
    static std::string IsoUtc(int64_t seconds);
};

} // namespace platform
