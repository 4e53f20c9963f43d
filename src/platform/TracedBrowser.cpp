/*
 * Hands each launched address to the wrapped browser, finishes the ticket with the outcome that
 * browser reports, and traces it once told.
 */
#include "platform/TracedBrowser.h"

#include "engine/Trace.h"

namespace platform {

void TracedBrowser::Launch(Ticket ticket, const std::string& url)
{
    m_inner.Open(url, m_lifetime.Bind<const Outcome&>([this, ticket](const Outcome& outcome) { Finish(ticket, outcome); }));
}

void TracedBrowser::Told(const Outcome& outcome)
{
    nlohmann::json line = {{"url", outcome.url}, {"opened", outcome.opened}};
    if (outcome.refused) {
        line["refused"] = true;
    } else if (!outcome.opened) {
        // Only a page that was tried and did not open has a problem and a clipboard result.
        line["problem"] = outcome.problem;
        line["clipboard"] = outcome.copied;
        if (!outcome.copied)
            line["clipboard_problem"] = outcome.clipboardProblem;
    }
    m_trace.Emit("browser", line);
}

} // namespace platform
