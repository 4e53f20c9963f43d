#include "core/SavedGameStore.h"

#include "platform/PreferenceStore.h"

#include <SDL.h>

#include <utility>

namespace {

constexpr const char* ENTRY = "CURRENT_GAME";

} // namespace

SavedGameStore::SavedGameStore(platform::PreferenceStore& store, std::string encryptKey)
    : m_prefs(store, std::move(encryptKey))
    , m_setAside(store.SetAsidePath())
{
}

SavedGameStore::Loaded SavedGameStore::Load()
{
    Loaded loaded;
    if (!m_setAside.empty()) {
        loaded.unreadable = true;
        loaded.keptCopy = std::exchange(m_setAside, {});
        return loaded;
    }
    bool damaged = false;
    const std::optional<std::string> text = m_prefs.GetString(ENTRY, damaged);
    if (!text && !damaged)
        return loaded;
    if (text)
        loaded.game = SavedGame::FromText(*text);
    if (loaded.game)
        return loaded;
    // Kept before it goes: it may be a game saved under another DEFAULT_ENCRYPT_KEY. Where no
    // copy could be made of a file on disk, the row stays until a new game's move replaces it.
    loaded.unreadable = true;
    loaded.keptCopy = Store().KeepCopy("unreadable");
    SDL_Log("the game in progress cannot be read, so a new one begins%s%s",
            loaded.keptCopy.empty() ? "" : "; it is kept in ", loaded.keptCopy.c_str());
    if (!loaded.keptCopy.empty() || !Store().IsPersistent())
        m_prefs.DeleteKey(ENTRY);
    return loaded;
}

bool SavedGameStore::Save(const SavedGame& game)
{
    return m_prefs.SetStrings({{ENTRY, game.ToText()}});
}

void SavedGameStore::Clear()
{
    m_prefs.DeleteKey(ENTRY);
}

std::optional<SavedGame> SavedGameStore::Stored()
{
    const std::optional<std::string> text = m_prefs.GetSavedString(ENTRY);
    return text ? SavedGame::FromText(*text) : std::nullopt;
}
