#pragma once

#include "engine/Signal.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// Opens web pages in the system browser. Only http and https addresses with a host are
// opened; anything else (file:, javascript:, intent:, an empty text, an address with spaces
// or control characters) is refused and logged, since addresses also come from downloaded
// documents.
//
// Whether a page opened is known only once the platform's opener has finished, which may be
// some frames later: every page ends in exactly one Outcome, handed to the page's own `done`
// and then to OnOutcome, either inside Open (refused, or the opener could not even start)
// or inside a later Poll.
class Browser {
public:
    struct Outcome {
        std::string url;
        bool opened = false;
        bool refused = false;         // not a well-formed http or https address: nothing was started
        std::string problem;          // why it did not open; empty when it did
        bool copied = false;          // not opened, the address was put on the clipboard instead
        std::string clipboardProblem; // why it was not, when it was not
    };
    using Done = std::function<void(const Outcome&)>;

    virtual ~Browser() = default;

    // Starts opening `url` and returns at once: false when the outcome, told already, is
    // that it did not open.
    bool Open(std::string_view url, Done done = nullptr);
    // Hands out the outcomes of the pages whose opener finished since the last call. Call it
    // once a frame on the main loop; no outcome is told on any other thread.
    void Poll();
    // Every page's outcome, after its own `done`.
    engine::Signal<const Outcome&>& OnOutcome() { return m_onOutcome; }

    static bool IsAllowed(std::string_view url);
    // The address as a short, printable text for the log and for dialogs: at most
    // `maxChars` characters, anything unprintable as '?', "..." where it was cut.
    static std::string Printable(std::string_view url, size_t maxChars = 200);

protected:
    using Ticket = unsigned long long;
    // Called only with allowed addresses. Each launch ends in one Finish with its ticket,
    // during this call or during a later CheckOpeners.
    virtual void Launch(Ticket ticket, const std::string& url) = 0;
    // Called by Poll: finish the launches whose opener has ended.
    virtual void CheckOpeners() {}
    void Finish(Ticket ticket, Outcome outcome);
    // Told of every outcome before anyone else (a trace, say).
    virtual void Told(const Outcome&) {}

private:
    void Deliver(Outcome outcome, Done done);

    std::map<Ticket, Done> m_pending;
    Ticket m_nextTicket = 0;
    Ticket m_launching = 0;          // the ticket whose Launch is under way, 0 for none
    bool m_launchFailed = false;     // its outcome, told during that Launch, was not opened
    engine::Signal<const Outcome&> m_onOutcome;
};

} // namespace platform
