#pragma once

#include "core/EncryptPlayerPrefs.h"
#include "core/SavedGame.h"

#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

// The game in progress on disk: `current-game.sqlite3` beside the save, laid out and
// disguised as the save is (one entry, its name digested and its text enciphered under
// DEFAULT_ENCRYPT_KEY), with the save's durability: each Save is one synced transaction, so
// a kill leaves the last completed game or the one before it, never a mix.
class SavedGameStore {
public:
    static constexpr const char* FILE_NAME = "current-game.sqlite3";

    SavedGameStore(platform::PreferenceStore& store, std::string encryptKey);
    SavedGameStore(const SavedGameStore&) = delete;
    SavedGameStore& operator=(const SavedGameStore&) = delete;

    struct Loaded {
        std::optional<SavedGame> game;
        // A saved game was there but cannot be read: a new board begins.
        bool unreadable = false;
        // Where the unreadable one is kept; empty when no copy could be made.
        std::string keptCopy;
    };
    // The saved game. One that cannot be read is copied beside the file and dropped, so only
    // the first Load after it finds it unreadable.
    Loaded Load();
    // One transaction; true once it is on disk.
    bool Save(const SavedGame& game);
    // No game in progress any more (it ended, or a new one began).
    void Clear();

    // What a start would read now; nothing when there is no game or it cannot be read.
    std::optional<SavedGame> Stored();
    platform::PreferenceStore& Store() { return m_prefs.Store(); }

private:
    EncryptPlayerPrefs m_prefs;
    // A damaged file the store moved aside when it opened, told by the first Load.
    std::string m_setAside;
};
