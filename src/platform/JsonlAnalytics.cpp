/*
 * Appends each event to a file as one JSON line and tests once, on a separate thread, whether that
 * file can be opened. The thread stores its result under m_mutex and then calls back. LogEvent
 * takes the same mutex for the collection switch, the append and the failing flag, so lines from
 * several threads don't mix. The path, the enabled flag and the check are const and are read
 * without it.
 */
#include "platform/JsonlAnalytics.h"

#include "platform/Clock.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

JsonlAnalytics::JsonlAnalytics(std::string dataDir, bool enabled, const Clock& clock, Check check)
    : m_filePath(std::move(dataDir) + "/analytics.jsonl"),
      m_enabled(enabled),
      m_clock(clock),
      m_check(check ? std::move(check) : Check(&JsonlAnalytics::CheckFileWritable))
{
}

JsonlAnalytics::~JsonlAnalytics()
{
    // A thread that is still joinable when destroyed ends the program. It is not joinable if no
    // check was ever started.
    if (m_checkThread.joinable())
        m_checkThread.join();
}

void JsonlAnalytics::CheckDependencies(std::function<void(DependencyStatus)> onDone)
{
    std::lock_guard lock(m_mutex);
    // One check per object: a later call returns here and its onDone is never called.
    if (m_checkStarted)
        return;
    m_checkStarted = true;
    m_checkThread = std::thread([this, onDone = std::move(onDone)] {
        // When disabled, the check is not run, because opening the file for appending would create
        // it.
        const DependencyStatus status = m_enabled ? m_check(m_filePath) : DependencyStatus::UNAVAILABLE_DISABLED;
        {
            std::lock_guard inner(m_mutex);
            m_result = status;
        }
        // Outside the lock: the handler may switch collection on.
        if (onDone)
            onDone(status);
    });
}

std::optional<DependencyStatus> JsonlAnalytics::DependencyResult() const
{
    std::lock_guard lock(m_mutex);
    return m_result;
}

void JsonlAnalytics::SetCollectionEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_collectionEnabled = enabled;
}

bool JsonlAnalytics::IsCollectionEnabled() const
{
    std::lock_guard lock(m_mutex);
    return m_collectionEnabled;
}

void JsonlAnalytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters)
{
    if (!m_enabled)
        return;
    // Built before the lock is taken, so other threads wait only for the file work.
    const std::string line = EventLine(m_clock.NowSeconds(), name, parameters) + "\n";

    std::lock_guard lock(m_mutex);
    if (!m_collectionEnabled)
        return;
    // Binary append keeps the newline a single byte on every platform.
    std::FILE* file = std::fopen(m_filePath.c_str(), "ab");
    bool ok = file && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
    // It stands first in the condition so that the file is closed even after a short write.
    if (file)
        ok = (std::fclose(file) == 0) && ok;
    if (!ok && !m_writeFailing) {
        // Once per failing spell, not once per event.
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "analytics: cannot append to %s (%s); events are dropped",
                    m_filePath.c_str(), std::strerror(errno));
    }
    // A success clears the flag, so the next failure is logged again.
    m_writeFailing = !ok;
}

DependencyStatus JsonlAnalytics::CheckFileWritable(const std::string& filePath)
{
    std::FILE* file = std::fopen(filePath.c_str(), "ab");
    if (!file) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "analytics: %s is not writable (%s)", filePath.c_str(),
                    std::strerror(errno));
        return DependencyStatus::UNAVAILABLE_PERMISSION;
    }
    std::fclose(file);
    return DependencyStatus::AVAILABLE;
}

std::string JsonlAnalytics::EventLine(int64_t utcSeconds, std::string_view name,
                                      const std::vector<Parameter>& parameters)
{
    // Starts as an object so that an event without parameters gets {} and not null. A repeated
    // name keeps its first position and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const Parameter& p : parameters)
        params[p.first] = p.second;
    nlohmann::ordered_json event;
    event["time"] = Clock::IsoUtc(utcSeconds);
    event["event"] = std::string(name);
    event["params"] = std::move(params);
    // Texts that are not valid UTF-8 are kept with U+FFFD in place of the bad bytes instead
    // of losing the whole event.
    return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace platform
