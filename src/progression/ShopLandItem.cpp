/*
 * Reads one land's stored progress into its row and, on a press, stores the land as built.
 * InitBtnState sets the button state that OnTouchAcceptBtn later goes by, without reading the
 * progress again. One stored value serves both purposes: a count while collecting, then
 * Config::LAND_COMPLETE_CODE. A purchase is stored first, then shown in the row, then passed to
 * the shop.
 */
#include "progression/ShopLandItem.h"

#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/GameObject.h"
#include "core/Wallet.h"
#include "progression/Land.h"
#include "progression/LandManager.h"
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
    // The key is found by offset, so the land keys have to stay consecutive and in LandType order.
    return CustomEnum::Offset(GameDataKey::LAND_ITEM_0, static_cast<int>(land));
}

} // namespace

const Land* ShopLandItem::BuiltLand() const
{
    const LandManager* lands = m_parts.shopUI ? m_parts.shopUI->GetParts().landManager : nullptr;
    // Null when the shop, its land manager or the land itself is absent; the purchase is then
    // stored without a wait.
    return lands ? lands->GetParts().landObj[static_cast<size_t>(m_parts.landType) % Land::LAND_COUNT] : nullptr;
}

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
        // The complete code is tested first because it takes the count's place in v, and a
        // comparison with the price could not tell it from progress.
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
    // After a build the state is COMPLETE, so a second press ends here.
    if (!m_parts.acceptBtn || m_parts.acceptBtn->LandState() != ShopLandState::ACCEPT) {
        if (game)
            game->PlaySound(Sound::BTN_COMMON);
        return;
    }
    if (game) {
        game->PlaySound(Sound::SHOP_BUILD);
        // A built land without its first wait, or a wait without the land, would be half a
        // purchase: both go to the store in one transaction, before the land is shown.
        Wallet::Values values{{ProgressKey(m_parts.landType), std::to_string(Config::LAND_COMPLETE_CODE)}};
        if (const Land* land = BuiltLand())
            if (auto wait = land->WaitToStore())
                values.push_back(*wait);
        game->SetDataTogether(values);
    }
    m_parts.acceptBtn->SetState(ShopLandState::COMPLETE);
    if (m_parts.checkObj)
        m_parts.checkObj->SetActive(true);
    if (m_parts.shopUI)
        m_parts.shopUI->ShowLand(static_cast<int>(m_parts.landType));
}
