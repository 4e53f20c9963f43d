/*
 * Checks web addresses and follows each page from Open to its outcome. Open either refuses the
 * address itself or files the callback under a new ticket and calls the platform's Launch; Finish,
 * called during Launch or from a later Poll, takes the callback out again and hands the outcome to
 * Deliver. The pair m_launching and m_launchFailed lets Open learn of a failure that was told
 * while Launch was still running.
 */
#include "platform/Browser.h"

#include <SDL.h>

namespace platform {

namespace {

constexpr size_t MAX_URL_LENGTH = 8192;

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The prefix must be given in lower case, because only s is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i])
            return false;
    return true;
}

// The characters an address may hold literally (RFC 3986 unreserved, reserved and '%');
// everything else must arrive percent-encoded.
bool IsUrlChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[':
    case ']': case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*':
    case '+': case ',': case ';': case '=': case '%':
        return true;
    default:
        return false;
    }
}

} // namespace

bool Browser::IsAllowed(std::string_view url)
{
    if (url.empty() || url.size() > MAX_URL_LENGTH)
        return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url)
        if (!IsUrlChar(c))
            return false;
    // The authority must name a host: "https://" or "https:///path" opens nothing useful.
    const size_t end = url.find_first_of("/?#", rest);
    std::string_view authority = url.substr(rest, end == std::string_view::npos ? url.npos : end - rest);
    // Cuts off user information up to the last @: user@:80 leaves :80, which has a port but no
    // host and is refused below.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    return !authority.empty() && authority.front() != ':';
}

std::string Browser::Printable(std::string_view url, size_t maxChars)
{
    std::string out;
    // Works byte by byte, so a two-byte UTF-8 character becomes two question marks.
    for (char c : url.substr(0, maxChars))
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (url.size() > maxChars)
        out += "...";
    return out;
}

bool Browser::Open(std::string_view url, Done done)
{
    if (!IsAllowed(url)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "browser: refused to open \"%s\": only well-formed http and https addresses are opened",
                    Printable(url).c_str());
        Outcome refused;
        refused.url = std::string(url);
        refused.refused = true;
        refused.problem = "not a well-formed http or https address";
        Deliver(std::move(refused), std::move(done));
        return false;
    }
    const Ticket ticket = ++m_nextTicket;
    // Stored before Launch, which may call Finish for this ticket before it returns.
    m_pending.emplace(ticket, std::move(done));
    // Launches may nest (a wrapping browser opens through another); each keeps its own.
    const Ticket outer = m_launching;
    const bool outerFailed = m_launchFailed;
    m_launching = ticket;
    m_launchFailed = false;
    Launch(ticket, std::string(url));
    // Read before the outer launch's values are put back, which would overwrite it.
    const bool failed = m_launchFailed;
    m_launching = outer;
    m_launchFailed = outerFailed;
    return !failed;
}

void Browser::Poll()
{
    CheckOpeners();
}

void Browser::Finish(Ticket ticket, Outcome outcome)
{
    const auto it = m_pending.find(ticket);
    if (it == m_pending.end())
        return;
    // Taken out before the callback runs, so a second Finish for the ticket finds nothing and the
    // callback may itself call Open.
    Done done = std::move(it->second);
    m_pending.erase(it);
    // Only a failure told during this ticket's own Launch sets the flag; a later one is known from
    // the outcome alone.
    if (ticket == m_launching && !outcome.opened)
        m_launchFailed = true;
    Deliver(std::move(outcome), std::move(done));
}

void Browser::Deliver(Outcome outcome, Done done)
{
    Told(outcome);
    if (done)
        done(outcome);
    m_onOutcome.Emit(outcome);
}

} // namespace platform
