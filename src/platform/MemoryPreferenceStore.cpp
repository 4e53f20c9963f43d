#include "platform/MemoryPreferenceStore.h"

#include <utility>

namespace platform {

MemoryPreferenceStore::MemoryPreferenceStore(std::string reason, std::map<std::string, std::string> entries)
    : m_entries(entries.begin(), entries.end())
    , m_reason(std::move(reason))
{
}

std::optional<std::string> MemoryPreferenceStore::Get(std::string_view key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, std::string_view value)
{
    m_entries.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferenceStore::Delete(std::string_view key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

bool MemoryPreferenceStore::Flush()
{
    ++m_flushCount;
    // A fallback store never makes anything durable; the plain one is a stand-in for tests.
    return m_reason.empty();
}

std::vector<std::string> MemoryPreferenceStore::Keys()
{
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& [key, value] : m_entries)
        keys.push_back(key);
    return keys;
}

} // namespace platform
