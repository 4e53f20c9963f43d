#pragma once

#include "platform/Clock.h"

namespace platform {

class Settings;

// The machine's clock in its local time zone, moved by the CLOCK_OFFSET_SECONDS setting
// (read on every call, so a test or a tool can jump ahead while the game runs).
class SystemClock : public Clock {
public:
    explicit SystemClock(const Settings& settings);

    int64_t NowSeconds() const override;
    int64_t LocalSeconds() const override;

private:
    const Settings& m_settings;
};

} // namespace platform
