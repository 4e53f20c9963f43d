#include "progression/ShopPobbiItem.h"

#include "core/AlertManager.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "core/Wallet.h"
#include "engine/ClipAnimation.h"
#include "engine/GameObject.h"
#include "progression/ProgressionEnum.h"
#include "progression/ShopUI.h"

using CustomEnum::GameDataKey;
using CustomEnum::ShopPobbiState;
using CustomEnum::Sound;

void ShopPobbiItem::Bind(const Parts& parts)
{
    m_parts = parts;
}

void ShopPobbiItem::Created()
{
    for (engine::GameObject* o = Object().Parent(); o && !m_shopUI; o = o->Parent())
        m_shopUI = o->Get<ShopUI>();
}

void ShopPobbiItem::SetState(ShopPobbiState state)
{
    ShowState(state);
    if (GameManager* game = GameManager::Instance())
        game->SetData(StateKey(), std::to_string(static_cast<int>(state)));
}

GameDataKey ShopPobbiItem::StateKey() const
{
    return CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, static_cast<int>(m_parts.pobbiType));
}

void ShopPobbiItem::ShowState(ShopPobbiState state)
{
    const ShopPobbiState previous = m_state;
    m_state = state;
    const bool owned = state != ShopPobbiState::BUY;
    if (m_parts.buyBtnObj)
        m_parts.buyBtnObj->SetActive(!owned);
    if (m_parts.checkBtnObj)
        m_parts.checkBtnObj->SetActive(owned);
    if (state == ShopPobbiState::CHECK_OFF && previous == ShopPobbiState::CHECK_ON)
        SetCheckBtn(false);
    else if (state == ShopPobbiState::CHECK_ON)
        SetCheckBtn(true);
}

void ShopPobbiItem::SetCheckBtn(bool isCheck)
{
    if (m_parts.checkAnim)
        m_parts.checkAnim->Play(0, isCheck ? "check_on" : "check_off", false);
}

void ShopPobbiItem::OnTouchButton(const std::string& name)
{
    if (name == "CHECK") {
        if (GameManager* game = GameManager::Instance())
            game->PlaySound(Sound::SHOP_CHAR_SELECT);
        if (m_shopUI)
            m_shopUI->PobbisSetCheckState(static_cast<int>(m_parts.pobbiType));
    } else if (name == "BUY") {
        BuyItem();
    }
}

void ShopPobbiItem::BuyItem()
{
    Wallet* wallet = m_shopUI ? m_shopUI->GetParts().wallet : nullptr;
    GameManager* game = GameManager::Instance();
    if (!wallet)
        return;
    const int coins = wallet->GetCoin();
    const int price = Wallet::SHOP_POBBI_PRICE[static_cast<size_t>(m_parts.pobbiType)];
    if (coins >= price) {
        // The price and the costume in one transaction: a kill between them would take the
        // coins and give nothing.
        wallet->SetCoin(coins - price, {{StateKey(), std::to_string(static_cast<int>(ShopPobbiState::CHECK_OFF))}});
        if (game)
            game->PlaySound(Sound::SHOP_CHAR_BUY);
        ShowState(ShopPobbiState::CHECK_OFF);
        return;
    }
    if (game)
        game->PlaySound(Sound::BTN_COMMON);
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog("", "Not enough coin!", AlertManager::AlertType::OK, nullptr, nullptr);
}
