#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A persistent map of text values under text keys. Keys and values may hold any bytes,
// NUL included. Set and Delete take effect for reads at once; Flush makes everything
// written so far durable, and only a Flush that returned true means it is on disk.
// Used from one thread.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual void Set(std::string_view key, std::string_view value) = 0;
    // False when there was no entry under the key.
    virtual bool Delete(std::string_view key) = 0;
    // False when the writes could not be made durable; they stay pending and are tried
    // again by a later Flush or RetryHeldWrites.
    virtual bool Flush() = 0;
    // Called once a frame: tries pending writes again once their next try is due (a file
    // locked by another program is not asked every frame). Never waits long.
    virtual void RetryHeldWrites() = 0;

    // What the disk holds under the key: a value that was set but has not reached the
    // disk is not there yet (for the dump, which shows what a restart would read).
    virtual std::optional<std::string> GetSaved(std::string_view key) = 0;

    // Every key in the store, in byte order (for the dump and tests).
    virtual std::vector<std::string> Keys() = 0;

    // False for a store that forgets everything when the program ends.
    virtual bool IsPersistent() const = 0;
    // Empty while saving works; otherwise why progress cannot be saved, as a phrase that
    // completes "progress cannot be saved because ...".
    virtual std::string FailureReason() const = 0;

    // Copies the whole store to a new file beside it, before something overwrites entries
    // that could not be read. Returns the copy's path, empty when nothing was copied.
    virtual std::string KeepCopy(std::string_view tag) = 0;
    // For a file that turns out not to be readable by us after all (saved under another
    // cipher key): from now on writes stay in memory, the file is never written again,
    // and FailureReason gives `reason`.
    virtual void LeaveFileAlone(std::string reason) = 0;
    // Where a file that could not be read was moved when a fresh one was made in its place
    // (only stores asked to do so); empty when none was.
    virtual std::string SetAsidePath() const { return {}; }
};

} // namespace platform
