/*
 * Shows the lands stored as complete when the scene starts and passes later requests on to single
 * lands or to all the characters. A land's place in landObj is also its LandType value and its
 * offset from LAND_ITEM_0, so the list must keep that order, with null for a land that is absent.
 */
#include "progression/LandManager.h"

#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "engine/Engine.h"
#include "progression/LandChar.h"
#include "progression/ProgressionEnum.h"

#include <nlohmann/json.hpp>

#include <string>

void LandManager::Started()
{
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    for (size_t i = 0; i < m_parts.landObj.size(); ++i) {
        if (!m_parts.landObj[i])
            continue;
        const auto key = CustomEnum::Offset(CustomEnum::GameDataKey::LAND_ITEM_0, int32_t(i));
        // A missing or unreadable entry counts as 0, as does having no game manager.
        const int value = game ? CustomUtil::SafeInt::TryParse(game->GetData(key)).value_or(0) : 0;
        m_parts.landObj[i]->ShowLand(value == Config::LAND_COMPLETE_CODE);
    }
}

void LandManager::ShowLand(CustomEnum::LandType landType)
{
    const auto i = size_t(CustomEnum::Value(landType));
    // A negative type becomes a huge size_t and fails the bounds test as well.
    if (i < m_parts.landObj.size() && m_parts.landObj[i])
        m_parts.landObj[i]->ShowLand(true);
}

void LandManager::LandCharSetAnim(CustomEnum::CharAnimState state)
{
    for (LandChar* c : m_parts.landChars)
        if (c)
            c->SetCharState(state);
}

nlohmann::json LandManager::DumpLands() const
{
    nlohmann::json lands = nlohmann::json::array();
    // Empty slots are left out, so a position in the dump is not a land's index; the entry's own
    // "land" name identifies it.
    for (const Land* land : m_parts.landObj)
        if (land)
            lands.push_back(land->DumpState());
    return lands;
}

nlohmann::json LandManager::DumpCharacters() const
{
    nlohmann::json chars = nlohmann::json::array();
    for (const LandChar* c : m_parts.landChars)
        if (c)
            chars.push_back({{"type", std::string(CustomEnum::Name(c->GetParts().type))},
                {"state", std::string(CustomEnum::Name(c->State()))}});
    return chars;
}
