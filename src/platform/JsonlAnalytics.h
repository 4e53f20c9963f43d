#pragma once

#include "platform/Analytics.h"

#include <mutex>
#include <thread>

namespace platform {

class Clock;

// Analytics with no server: each event becomes one JSON line appended to analytics.jsonl
// in the data folder, {"time":"2024-05-03T09:30:00Z","event":"result","params":{...}},
// with every text escaped so no event can break the line structure. When analytics is
// switched off nothing is written at all, not even an empty file.
class JsonlAnalytics : public Analytics {
public:
    // The readiness check itself; runs on the check thread. The default one verifies that
    // the events file can be opened for appending.
    using Check = std::function<DependencyStatus(const std::string& filePath)>;

    JsonlAnalytics(std::string dataDir, bool enabled, const Clock& clock, Check check = {});
    // Waits for a running check to finish, so its callback never outlives this object.
    ~JsonlAnalytics() override;
    JsonlAnalytics(const JsonlAnalytics&) = delete;
    JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
    std::optional<DependencyStatus> DependencyResult() const override;
    void SetCollectionEnabled(bool enabled) override;
    bool IsCollectionEnabled() const override;
    void LogEvent(std::string_view name, const std::vector<Parameter>& parameters = {}) override;

    const std::string& FilePath() const { return m_filePath; }

    static DependencyStatus CheckFileWritable(const std::string& filePath);
    // One line, without its newline; exposed for tests.
    static std::string EventLine(int64_t utcSeconds, std::string_view name,
                                 const std::vector<Parameter>& parameters);

private:
    const std::string m_filePath;
    const bool m_enabled;
    const Clock& m_clock;
    const Check m_check;

    mutable std::mutex m_mutex;
    std::thread m_checkThread;
    bool m_checkStarted = false;
    std::optional<DependencyStatus> m_result;
    bool m_collectionEnabled = true;
    bool m_writeFailing = false;
};

} // namespace platform
