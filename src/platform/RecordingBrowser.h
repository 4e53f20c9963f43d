#pragma once

#include "platform/Browser.h"

#include <string>
#include <vector>

namespace platform {

// Remembers what it was asked to open instead of opening it; for tests and headless runs.
class RecordingBrowser : public Browser {
public:
    const std::vector<std::string>& Opened() const { return m_opened; }

protected:
    bool Launch(const std::string& url) override
    {
        m_opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> m_opened;
};

} // namespace platform
