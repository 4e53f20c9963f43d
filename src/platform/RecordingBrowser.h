#pragma once

#include "platform/Browser.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Remembers what it was asked to open instead of opening it; for tests and headless runs.
// Every page opens at once, unless Fail() said otherwise: then every page fails with that
// problem, at once (as when there is no opener) or at the next Poll (as when the opener
// exits with an error). It has no clipboard.
class RecordingBrowser : public Browser {
public:
    const std::vector<std::string>& Opened() const { return m_opened; }

    // An empty `problem` makes pages open again.
    void Fail(std::string problem, bool later = false)
    {
        m_problem = std::move(problem);
        m_later = later;
    }

protected:
    void Launch(Ticket ticket, const std::string& url) override
    {
        m_opened.push_back(url);
        if (m_problem.empty()) {
            Finish(ticket, {.url = url, .opened = true});
            return;
        }
        if (m_later)
            m_failing.push_back({ticket, url});
        else
            Finish(ticket, Failure(url));
    }
    void CheckOpeners() override
    {
        std::vector<std::pair<Ticket, std::string>> due;
        due.swap(m_failing);
        for (const auto& [ticket, url] : due)
            Finish(ticket, Failure(url));
    }

private:
    Outcome Failure(const std::string& url) const
    {
        return {.url = url, .problem = m_problem, .clipboardProblem = "a recording browser has no clipboard"};
    }

    std::vector<std::string> m_opened;
    std::string m_problem;
    bool m_later = false;
    std::vector<std::pair<Ticket, std::string>> m_failing;
};

} // namespace platform
