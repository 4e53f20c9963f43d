#pragma once

#include "platform/Browser.h"

namespace engine {
class Trace;
}

namespace platform {

// Puts one "browser" trace line for every address the game asks to open, refused ones
// included, when its outcome is known, and hands allowed ones to `inner`. main() wraps the
// browser in it once, so the menu's pages, the landing pages, the advertisements' pages and
// the share pages are all traced alike.
class TracedBrowser : public Browser {
public:
    TracedBrowser(Browser& inner, engine::Trace& trace)
        : m_inner(inner)
        , m_trace(trace)
    {
    }

protected:
    void Launch(Ticket ticket, const std::string& url) override;
    void CheckOpeners() override { m_inner.Poll(); }
    void Told(const Outcome& outcome) override;

private:
    Browser& m_inner;
    engine::Trace& m_trace;
    engine::Lifetime m_lifetime; // the inner browser may outlive this one
};

} // namespace platform
