#pragma once

#include "platform/PreferenceStore.h"

#include <map>
#include <set>

namespace platform {

// The store that lives only as long as the program: the fallback when the save file cannot
// be opened (it may start with what could still be read from it), and the fake of tests.
// The plain store counts a Flush as reaching its pretend disk; a fallback store's never does.
class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    // A fallback store: reports `reason` as its failure and starts with `entries`, which
    // are what the disk holds.
    explicit MemoryPreferenceStore(std::string reason, std::map<std::string, std::string> entries = {});

    std::optional<std::string> Get(std::string_view key) override;
    void Set(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;
    bool Flush() override;
    void RetryHeldWrites() override {}
    std::optional<std::string> GetSaved(std::string_view key) override;
    std::vector<std::string> Keys() override;
    bool IsPersistent() const override { return false; }
    std::string FailureReason() const override { return m_reason; }
    std::string KeepCopy(std::string_view) override { return {}; }
    void LeaveFileAlone(std::string reason) override { m_reason = std::move(reason); }

    int FlushCount() const { return m_flushCount; }
    // Stands in for a kill: after `commits` more Flushes reach the pretend disk no later one
    // does, so GetSaved shows what a restart after a kill at that point would read.
    void KillAfterCommits(int commits) { m_commitsLeft = commits; }
    // Flushes reach the pretend disk again.
    void Revive() { m_commitsLeft.reset(); }

private:
    std::map<std::string, std::string, std::less<>> m_entries;
    // What a Flush made durable, and the keys changed since.
    std::map<std::string, std::string, std::less<>> m_saved;
    std::set<std::string, std::less<>> m_unsaved;
    std::string m_reason;
    int m_flushCount = 0;
    std::optional<int> m_commitsLeft;
};

} // namespace platform
