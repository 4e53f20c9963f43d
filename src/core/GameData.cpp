#include "core/GameData.h"

#include "core/EncryptPlayerPrefs.h"
#include "core/GameDataKey.h"
#include "core/SafeInt.h"
#include "platform/PreferenceStore.h"

#include <SDL.h>

#include <cstdint>

using CustomEnum::GameDataKey;

GameData::GameData(EncryptPlayerPrefs& prefs)
    : m_prefs(prefs)
{
    for (const auto& entry : CustomEnum::Members<GameDataKey>())
        m_saveKey.emplace_back(entry.name);

    // Asked before the reads: another copy of the game may add rows while they run, and
    // rows that appear after them say nothing about whether this key can read the save.
    platform::PreferenceStore& store = m_prefs.Store();
    const bool hadRows = !store.Keys().empty();
    int unreadable = 0;
    int readable = 0;
    int notNumbers = 0;
    for (const auto& entry : CustomEnum::Members<GameDataKey>()) {
        const std::string name(entry.name);
        bool damaged = false;
        const std::optional<std::string> stored = m_prefs.GetString(name, damaged);
        if (damaged)
            ++unreadable;
        else if (stored)
            ++readable;
        m_dataDic[name] = stored && !stored->empty() ? *stored : DefaultValue(entry.member);
        if (!stored || stored->empty() || CustomUtil::SafeInt::TryParse(*stored))
            continue;
        // The write-back could only replace these with a guess: text that is no number
        // would become "0", a number past the 32-bit range its clamp. Readers clamp the
        // latter into their own range; the former plays on with its default.
        m_keptAsStored.insert(name);
        if (!CustomUtil::SafeInt::TryParseClamped(*stored, INT32_MIN, INT32_MAX)) {
            m_dataDic[name] = DefaultValue(entry.member);
            ++notNumbers;
        }
    }
    if (notNumbers > 0)
        SDL_Log("%d saved values are not whole numbers: they start from their defaults, and the save keeps "
                "them as they were until the game changes them",
            notNumbers);
    if (readable == 0 && hadRows) {
        // Not one entry can be read: a save made under another key text, or a table of
        // somebody else's. Writing defaults over it would wipe it for good.
        store.LeaveFileAlone("none of the saved entries can be read under the current DEFAULT_ENCRYPT_KEY, "
                             "so the save is left as it was (start with the key it was made under to play on "
                             "with it)");
        SDL_Log("progress cannot be saved because %s", store.FailureReason().c_str());
    } else if (unreadable > 0) {
        const std::string copy = store.KeepCopy("unreadable");
        SDL_Log("%d saved entries could not be read and start from their defaults%s%s", unreadable,
                copy.empty() ? "" : "; the save as it was is kept in ", copy.c_str());
    }
    AllSaveData();
}

std::string GameData::DefaultValue(GameDataKey saveKey)
{
    return saveKey == GameDataKey::POBBI_ITEM_0 ? "2" : "0";
}

const std::string& GameData::GetValue(GameDataKey saveKey) const
{
    // The constructor fills in every member, so at() finds each of them; a value outside the enum
    // has no entry and throws.
    return m_dataDic.at(std::string(CustomEnum::Name(saveKey)));
}

void GameData::SetValue(GameDataKey saveKey, const std::string& value)
{
    const std::string name(CustomEnum::Name(saveKey));
    if (name.empty())
        return;
    m_dataDic[name] = value;
    m_keptAsStored.erase(name);
    SaveData(name);
}

bool GameData::SetValues(const Values& values)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : values) {
        const std::string name(CustomEnum::Name(key));
        if (name.empty())
            continue;
        m_dataDic[name] = value;
        m_keptAsStored.erase(name);
        entries.emplace_back(name, StoredText(value));
    }
    return m_prefs.SetStrings(entries);
}

std::string GameData::StoredText(const std::string& value)
{
    return std::to_string(CustomUtil::SafeInt::TryParseClamped(value, INT32_MIN, INT32_MAX).value_or(0));
}

bool GameData::SaveData(const std::string& saveKey)
{
    auto it = m_dataDic.find(saveKey);
    if (it == m_dataDic.end()) {
        SDL_Log("GameData: no saved value is named \"%s\"", saveKey.c_str());
        return false;
    }
    if (m_keptAsStored.count(saveKey))
        return false;
    return m_prefs.SetString(saveKey, StoredText(it->second));
}

void GameData::AllSaveData()
{
    for (const std::string& name : m_saveKey)
        SaveData(name);
}

// Reads the preferences, not m_dataDic, and treats empty text as no entry.
std::optional<std::string> GameData::GetData(const std::string& saveKey)
{
    std::optional<std::string> stored = m_prefs.GetString(saveKey);
    if (stored && stored->empty())
        return std::nullopt;
    return stored;
}

// Each row holds the name, the value in memory and the value on disk, in enum order, so a value
// not yet written through shows as a difference.
std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> GameData::Snapshot() const
{
    std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> rows;
    rows.reserve(m_saveKey.size());
    for (const std::string& name : m_saveKey)
        rows.emplace_back(name, m_dataDic.at(name), m_prefs.GetSavedString(name));
    return rows;
}
