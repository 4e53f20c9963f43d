/*
 * Moves one costume row between BUY, CHECK_OFF and CHECK_ON and keeps its buttons, caption and
 * stored state in step. A buy press runs BuyItem, which asks, and then ConfirmBuy, which checks
 * again and spends. A select press goes up to ShopUI::PobbisSetCheckState, since wearing one
 * costume takes the tick off the others, and comes back through SetState.
 */
#include "progression/ShopPobbiItem.h"

#include "core/AlertManager.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/LanguageText.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
#include "core/Wallet.h"
#include "engine/ClipAnimation.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/NumberFormat.h"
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
    // The nearest ShopUI above the row ends the walk. A row without one keeps null, and its buy
    // press returns before any dialog.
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
    // Kept because the choice of clip below depends on the state being left.
    const ShopPobbiState previous = m_state;
    m_state = state;
    const bool owned = state != ShopPobbiState::BUY;
    if (m_parts.buyBtnObj)
        m_parts.buyBtnObj->SetActive(!owned);
    if (m_parts.checkBtnObj)
        m_parts.checkBtnObj->SetActive(owned);
    if (m_parts.checkText)
        m_parts.checkText->text =
            LanguageText::Get(m_parts.translations, CHECK_CAPTION[state == ShopPobbiState::CHECK_ON ? 1 : 0]);
    // The untick plays just when a tick was showing: a costume newly bought goes from BUY to
    // CHECK_OFF without it.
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

int ShopPobbiItem::Price() const
{
    return Wallet::SHOP_POBBI_PRICE[static_cast<size_t>(m_parts.pobbiType)];
}

void ShopPobbiItem::SetAffordable(bool canPay)
{
    m_isAffordable = canPay;
    // Changes the look alone; BuyItem compares the balance with the price for itself.
    const engine::Sprite& look = m_parts.buySprite[canPay ? 0 : 1];
    if (m_parts.buyBtnImage && look)
        m_parts.buyBtnImage->sprite = look;
}

std::string ShopPobbiItem::BuyQuestion() const
{
    const platform::NumberFormat* numbers = m_shopUI ? m_shopUI->GetParts().numbers : nullptr;
    // Without a number formatter the price appears as plain digits, 5000 instead of 5,000.
    return LanguageText::Get(m_parts.translations, CustomEnum::LanguageTextType::SHOP_BUY_ASK,
        {{"NAME", m_parts.name}, {"PRICE", numbers ? numbers->FormatN0(Price()) : std::to_string(Price())}});
}

void ShopPobbiItem::BuyItem()
{
    Wallet* wallet = m_shopUI ? m_shopUI->GetParts().wallet : nullptr;
    if (!wallet)
        return;
    // A balance equal to the price is enough.
    if (wallet->GetCoin() < Price()) {
        SayNotEnough();
        return;
    }
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(Sound::BTN_COMMON);
    // Thousands of coins go on one press: the player says yes first, so a stray click spends
    // nothing.
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog("", BuyQuestion(), AlertManager::AlertType::YES_OR_NO,
            m_lifetime.Bind<>([this] { ConfirmBuy(); }), nullptr);
}

void ShopPobbiItem::ConfirmBuy()
{
    Wallet* wallet = m_shopUI ? m_shopUI->GetParts().wallet : nullptr;
    // State and balance are read again because they may have changed while the question stood
    // open. A second "Yes" finds the state no longer BUY and spends nothing.
    if (!wallet || m_state != ShopPobbiState::BUY)
        return;
    const int coins = wallet->GetCoin();
    if (coins < Price()) {
        SayNotEnough();
        return;
    }
    // The price and the costume in one transaction: a kill between them would take the
    // coins and give nothing.
    wallet->SetCoin(coins - Price(), {{StateKey(), std::to_string(static_cast<int>(ShopPobbiState::CHECK_OFF))}});
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(Sound::SHOP_CHAR_BUY);
    // ShowState and not SetState, because SetCoin was already given the new state to store along
    // with the balance.
    ShowState(ShopPobbiState::CHECK_OFF);
}

void ShopPobbiItem::SayNotEnough() const
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(Sound::BTN_COMMON);
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog("",
            LanguageText::Get(m_parts.translations, CustomEnum::LanguageTextType::SHOP_NOT_ENOUGH_COIN),
            AlertManager::AlertType::OK, nullptr, nullptr);
}
