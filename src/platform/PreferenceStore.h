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
    // False when the writes could not be made durable; they stay pending and the next Flush
    // tries them again.
    virtual bool Flush() = 0;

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
};

} // namespace platform
