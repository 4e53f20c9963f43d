/*
 * Holds the live entries in one map and what the last successful Flush left in another, with a set
 * of the keys changed in between. Set and Delete touch only the live map and note the key. Flush
 * then carries the noted keys over, while Get and Keys read the live side and GetSaved the flushed
 * one.
 */
#include "platform/MemoryPreferenceStore.h"

#include <utility>

namespace platform {

// m_saved is copied from m_entries, so m_entries must stay declared before it in the class.
MemoryPreferenceStore::MemoryPreferenceStore(std::string reason, std::map<std::string, std::string> entries)
    : m_entries(entries.begin(), entries.end())
    , m_saved(m_entries)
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
    m_unsaved.emplace(key);
}

bool MemoryPreferenceStore::Delete(std::string_view key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    // The deleted key is noted too, so that the next successful Flush erases it from m_saved.
    m_unsaved.emplace(key);
    return true;
}

bool MemoryPreferenceStore::Flush()
{
    ++m_flushCount;
    // A fallback store never makes anything durable; the plain one is a stand-in for tests.
    if (!m_reason.empty())
        return false;
    // With m_commitsLeft at 1, one Flush returns true and the next returns false, leaving
    // m_unsaved as it was.
    if (m_commitsLeft) {
        if (*m_commitsLeft <= 0)
            return false;
        --*m_commitsLeft;
    }
    for (const std::string& key : m_unsaved) {
        if (auto it = m_entries.find(key); it != m_entries.end())
            m_saved.insert_or_assign(key, it->second);
        else
            m_saved.erase(key);
    }
    m_unsaved.clear();
    return true;
}

std::optional<std::string> MemoryPreferenceStore::GetSaved(std::string_view key)
{
    auto it = m_saved.find(key);
    if (it == m_saved.end())
        return std::nullopt;
    return it->second;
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
