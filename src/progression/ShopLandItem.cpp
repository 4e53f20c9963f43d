#include "progression/ShopLandItem.h"

#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/GameObject.h"
#include "core/Wallet.h"
#include "progression/ShopUI.h"
#include "progression/ProgressionEnum.h"
#include "progression/ShopAcceptBtn.h"

#include <string>

using CustomEnum::GameDataKey;
using CustomEnum::LandType;
using CustomEnum::ShopLandState;
using CustomEnum::Sound;

namespace {

GameDataKey ProgressKey(LandType land)
{
    return CustomEnum::Offset(GameDataKey::LAND_ITEM_0, static_cast<int>(land));
}

} // namespace

void ShopLandItem::Bind(const Parts& parts)
{
    m_parts = parts;
}

void ShopLandItem::InitBtnState()
{
    GameManager* game = GameManager::Instance();
    const int required = Wallet::SHOP_LAND_PRICE[static_cast<size_t>(m_parts.landType)];
    const int v =
        game ? Wallet::LandProgress(game->GetData(ProgressKey(m_parts.landType)), static_cast<int>(m_parts.landType))
             : 0;
    m_minCount = CustomUtil::SafeInt(v);
    const bool built = v == Config::LAND_COMPLETE_CODE;
    if (m_parts.acceptBtn) {
        m_parts.acceptBtn->SetGauge(v, required, m_parts.landType == LandType::LAND_0);
        m_parts.acceptBtn->SetState(built ? ShopLandState::COMPLETE
                : v >= required           ? ShopLandState::ACCEPT
                                          : ShopLandState::LOCK);
    }
    if (m_parts.checkObj)
        m_parts.checkObj->SetActive(built);
}

void ShopLandItem::OnTouchAcceptBtn()
{
    GameManager* game = GameManager::Instance();
    if (!m_parts.acceptBtn || m_parts.acceptBtn->LandState() != ShopLandState::ACCEPT) {
        if (game)
            game->PlaySound(Sound::BTN_COMMON);
        return;
    }
    if (game) {
        game->PlaySound(Sound::SHOP_BUILD);
        game->SetData(ProgressKey(m_parts.landType), std::to_string(Config::LAND_COMPLETE_CODE));
    }
    m_parts.acceptBtn->SetState(ShopLandState::COMPLETE);
    if (m_parts.checkObj)
        m_parts.checkObj->SetActive(true);
    if (m_parts.shopUI)
        m_parts.shopUI->ShowLand(static_cast<int>(m_parts.landType));
}
