#pragma once

#include "core/KeyFwd.h"



#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class EncryptPlayerPrefs;

// Every value that survives a restart, as decimal integer texts under the GameDataKey
// names. Reads come from memory; every write goes through to the encrypted store at once.
class GameData {
public:
    // Loads every key (a missing or unreadable entry takes its default) and writes all of
    // them back, except entries that hold text that is no number (kept in memory as the
    // default) or a number past the 32-bit range (kept in memory as it is): those stay as
    // stored until the game sets them. Before the write-back would replace entries that could not be read, the
    // store keeps a copy of the file. When the store holds entries but not one can be read
    // (a save made under another key text), the file is left alone and the run plays on
    // in memory, with the store's FailureReason saying why.
    explicit GameData(EncryptPlayerPrefs& prefs);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::string& GetValue(CustomEnum::GameDataKey saveKey) const;
    void SetValue(CustomEnum::GameDataKey saveKey, const std::string& value);
    // Values that only make sense together (an earning and what it was earned by, a price
    // and what it bought).
    using Values = std::vector<std::pair<CustomEnum::GameDataKey, std::string>>;
    // Sets each as SetValue does, but stores them in one transaction: a kill or a failed
    // write leaves the disk with all of them or none. True once they are on disk.
    bool SetValues(const Values& values);
    // Stores the in-memory text normalised to a 32-bit integer (clamped into the range; "0"
    // for text that is no number). True once it is on disk. An unknown name, or an entry
    // left as stored at load and not set since, writes nothing.
    bool SaveData(const std::string& saveKey);
    void AllSaveData();
    // The stored text, or nothing when there is no entry, it is empty or cannot be read.
    std::optional<std::string> GetData(const std::string& saveKey);

    // For the dump: each key's name, its in-memory text, and what the disk holds for it.
    std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> Snapshot() const;

    static std::string DefaultValue(CustomEnum::GameDataKey saveKey);

private:
    // The stored form of an in-memory text: a 32-bit integer, clamped, "0" for no number.
    static std::string StoredText(const std::string& value);

    EncryptPlayerPrefs& m_prefs;
    std::vector<std::string> m_saveKey;
    std::map<std::string, std::string> m_dataDic;
    std::set<std::string> m_keptAsStored;
};
