/*
 * Turns the outcome of opening a web page into a message dialog. Each frame's poll lets the
 * browser report outcomes, which reach the handler connected when the parts were bound. The
 * handler drops those that need no dialog, builds the text from the game's words and the address
 * broken into short lines, and hands it to the alert queue.
 */
#include "core/BrowserNotice.h"

#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "core/TextKey.h"

#include <algorithm>

void BrowserNotice::Bind(const Parts& parts)
{
    m_parts = parts;
    if (m_parts.browser)
        Keep(m_parts.browser->OnOutcome().Connect([this](const platform::Browser::Outcome& o) { Tell(o); }));
}

void BrowserNotice::Update()
{
    if (m_parts.browser)
        m_parts.browser->Poll();
}

std::string BrowserNotice::Message(const std::string& notOpened, const std::string& copied,
                                   const platform::Browser::Outcome& outcome)
{
    // Cut before it is laid out, so the mark of the cut ends the last line.
    std::string shown = AddressLines(platform::Browser::Printable(outcome.url.substr(0, SHOWN_CHARS)), LINE_CHARS);
    if (outcome.url.size() > SHOWN_CHARS)
        shown += "...";
    // Only the first placeholder is replaced; text without one gets the address on a new line
    // after it.
    std::string text = notOpened;
    if (const size_t at = text.find("{URL}"); at != std::string::npos)
        text.replace(at, 5, shown);
    else
        text += (text.empty() ? "" : "\n") + shown;
    if (outcome.copied && !copied.empty())
        text += "\n" + copied;
    return text;
}

std::string BrowserNotice::AddressLines(const std::string& address, size_t lineChars)
{
    // A width of 0 would leave no room on any line, and the filling loop below would never shorten
    // the part.
    lineChars = std::max<size_t>(lineChars, 1);
    std::string out, line;
    size_t start = 0;
    while (start < address.size()) {
        // Each part keeps its separator at its end. With 5 characters a line, "ab/cdef?g" splits
        // into "ab/", "cdef?" and "g", and each gets its own line.
        const size_t cut = address.find_first_of("/?&", start);
        const size_t end = cut == std::string::npos ? address.size() : cut + 1;
        std::string part = address.substr(start, end - start);
        start = end;
        // A part that fits a line of its own starts one; a longer one fills the line it is on.
        if (!line.empty() && part.size() <= lineChars && line.size() + part.size() > lineChars) {
            out += line + "\n";
            line.clear();
        }
        // With 4 characters a line, "ab/cdefgh" gives "ab/c", "defg" and "h": the long part first
        // uses up the room left after "ab/".
        while (line.size() + part.size() > lineChars) {
            const size_t room = lineChars - line.size();
            out += line + part.substr(0, room) + "\n";
            part.erase(0, room);
            line.clear();
        }
        line += part;
    }
    return out + line;
}

void BrowserNotice::Tell(const platform::Browser::Outcome& outcome)
{
    if (outcome.opened || outcome.refused || !m_parts.alerts)
        return;
    using CustomEnum::LanguageTextType;
    // Without a game both texts are empty, and the dialog shows the address alone.
    const std::string notOpened = m_parts.game ? m_parts.game->GetLanguageText(LanguageTextType::PAGE_NOT_OPENED) : "";
    const std::string copied = m_parts.game ? m_parts.game->GetLanguageText(LanguageTextType::ADDRESS_COPIED) : "";
    m_parts.alerts->ShowDialog("", Message(notOpened, copied, outcome), AlertManager::AlertType::OK);
}
