/*
 * Records an address after the inner browser answers, so `opened` holds its real result; refused
 * ones are recorded without calling it.
 */
#include "platform/TracedBrowser.h"

#include "engine/Trace.h"

namespace platform {

bool TracedBrowser::Launch(const std::string& url)
{
    const bool opened = m_inner.Open(url);
    m_trace.Emit("browser", {{"url", url}, {"opened", opened}});
    return opened;
}

void TracedBrowser::Refused(const std::string& url)
{
    m_trace.Emit("browser", {{"url", url}, {"opened", false}, {"refused", true}});
}

} // namespace platform
