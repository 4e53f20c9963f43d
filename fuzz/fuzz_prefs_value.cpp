#include "core/EncryptPlayerPrefs.h"
#include "platform/MemoryPreferenceStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The shipped key, so the seeds are values a real save holds.
constexpr const char* kKey = "k7w2pq9zr4tn8vb1";

bool IsUtf8(const std::string& text)
{
    int invalid = 0;
    EncryptPlayerPrefs::DecodeUtf8(text, &invalid);
    return invalid == 0;
}

} // namespace

// A stored value is whatever is in the file: reading it back must never crash, and a value
// written by the game must read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept for the whole run: a damaged entry is logged only once per key.
    static platform::MemoryPreferenceStore store;
    static EncryptPlayerPrefs prefs(store, kKey);
    const std::string input(reinterpret_cast<const char*>(data), size);

    store.Set(EncryptPlayerPrefs::StoreKey("STORED"), input);
    bool unreadable = false;
    const auto read = prefs.GetString("STORED", unreadable);
    if (read && unreadable)
        __builtin_trap();
    if (read && !IsUtf8(*read))
        __builtin_trap(); // only UTF-8 text comes out

    if (IsUtf8(input)) {
        prefs.SetString("WRITTEN", input);
        const auto back = prefs.GetString("WRITTEN");
        if (!back || *back != input)
            __builtin_trap();
    }
    return 0;
}
