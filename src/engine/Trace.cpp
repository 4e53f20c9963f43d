/*
 * Writes game events as JSON lines, each flushed at once; events sent while no file is open are
 * dropped.
 */
#include "engine/Trace.h"

namespace engine {

bool Trace::Open(const std::string& path)
{
    m_out.open(path, std::ios::out | std::ios::trunc);
    return m_out.is_open();
}

void Trace::Emit(const std::string& type, nlohmann::json fields)
{
    if (!m_out.is_open())
        return;
    nlohmann::json line = {{"frame", m_frame}, {"event", type}};
    // A field named "frame" or "event" replaces the value set above.
    if (fields.is_object())
        for (auto& [k, v] : fields.items())
            line[k] = v;
    // Invalid UTF-8 is replaced, since dump would otherwise throw.
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
}

bool Trace::Close()
{
    if (!m_out.is_open())
        return true;
    m_out.flush();
    const bool written = m_out.good();
    m_out.close();
    return written && !m_out.fail();
}

} // namespace engine
