/*
 * Derives both readings from one shifted count of seconds, so the configured offset moves local
 * time too; the local reading is split into calendar fields and packed again with FromCivil.
 */
#include "platform/SystemClock.h"

#include "platform/Settings.h"

#include <ctime>

namespace platform {

SystemClock::SystemClock(const Settings& settings) : m_settings(settings) {}

int64_t SystemClock::NowSeconds() const
{
    return static_cast<int64_t>(std::time(nullptr)) + m_settings.GetInt("CLOCK_OFFSET_SECONDS", 0);
}

int64_t SystemClock::LocalSeconds() const
{
    const std::time_t now = static_cast<std::time_t>(NowSeconds());
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &now) != 0)
        return NowSeconds();
#else
    // A time that can't be converted yields the count with no time zone applied.
    if (!localtime_r(&now, &local))
        return NowSeconds();
#endif
    CivilTime t;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become year 2024, month 1.
    t.year = int64_t(local.tm_year) + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second counts as the one before
    return FromCivil(t);
}

} // namespace platform
