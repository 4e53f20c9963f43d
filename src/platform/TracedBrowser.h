#pragma once

#include "platform/Browser.h"

namespace engine {
class Trace;
}

namespace platform {

// Puts one "browser" trace line for every address the game asks to open, refused ones
// included, then hands allowed ones to `inner`. main() wraps the browser in it once, so the
// menu's pages, the landing pages and the share pages are all traced alike.
class TracedBrowser : public Browser {
public:
    TracedBrowser(Browser& inner, engine::Trace& trace)
        : m_inner(inner)
        , m_trace(trace)
    {
    }

protected:
    bool Launch(const std::string& url) override;
    void Refused(const std::string& url) override;

private:
    Browser& m_inner;
    engine::Trace& m_trace;
};

} // namespace platform
