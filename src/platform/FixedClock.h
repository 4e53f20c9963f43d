#pragma once

#include "platform/Clock.h"

namespace platform {

// A clock that stands still until told to move; for tests. The local time zone is a fixed
// offset from UTC (east positive).
class FixedClock : public Clock {
public:
    explicit FixedClock(const CivilTime& local = {}, int64_t zoneOffsetSeconds = 0)
        : m_local(FromCivil(local)), m_zoneOffset(zoneOffsetSeconds)
    {
    }

    int64_t NowSeconds() const override { return m_local - m_zoneOffset; }
    int64_t LocalSeconds() const override { return m_local; }

    void SetLocal(const CivilTime& local) { m_local = FromCivil(local); }
    void Advance(int64_t seconds) { m_local += seconds; }

private:
    int64_t m_local;
    int64_t m_zoneOffset;
};

} // namespace platform
