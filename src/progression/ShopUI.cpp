/*
 * Runs the shop popup: gathers the costume rows, follows the wallet's balance, switches between
 * two tabs, and scrolls and culls the land rows. Bind connects to the wallet, Started collects the
 * rows, and ShowShopUI loads the saved states into them. A row's select press arrives at
 * PobbisSetCheckState, which brings the rows, the save and the mascot into agreement. Positions
 * carry meaning: a costume row's index is its costume number and save key offset, and a land row's
 * index gives its place in the scroll.
 */
#include "progression/ShopUI.h"

#include "core/Config.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/TitleScene.h"
#include "core/Wallet.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "play/CountUI.h"
#include "progression/CoinUI.h"
#include "progression/LandManager.h"
#include "progression/LandPobbi.h"
#include "progression/ProgressionEnum.h"
#include "progression/ShopAcceptBtn.h"
#include "progression/ShopLandItem.h"
#include "progression/ShopPobbiItem.h"
#include "widgets/PopupCurve.h"

#include <nlohmann/json.hpp>

using CustomEnum::GameDataKey;
using CustomEnum::ShopPobbiState;

namespace {

// Walks depth-first in child order, so rows come out as they stand in the hierarchy. They have to
// be laid out in PobbiType order, since their position is later used as the costume's number.
void CollectRows(engine::GameObject& o, std::vector<ShopPobbiItem*>& out)
{
    for (const auto& child : o.Children()) {
        if (auto* item = child->Get<ShopPobbiItem>())
            out.push_back(item);
        CollectRows(*child, out);
    }
}

} // namespace

void ShopUI::Bind(const Parts& parts)
{
    m_parts = parts;
    // Without a wallet an empty connection is assigned, so binding again does not keep the former
    // one.
    m_balance = m_parts.wallet ? m_parts.wallet->m_onBalance.Connect([this](int coin) { ShowBalance(coin); })
                               : engine::Connection();
}

void ShopUI::ShowBalance(int coin)
{
    m_shownBalance = coin;
    if (m_parts.coinUI)
        m_parts.coinUI->SetCoin(coin);
    // The same limit as in BuyItem: a balance equal to the price pays.
    for (ShopPobbiItem* item : m_pobbiItems)
        item->SetAffordable(coin >= item->Price());
}

void ShopUI::Started()
{
    m_pobbiItems.clear();
    // Has to come before ShowBalance, which marks the rows in this list.
    CollectRows(Object(), m_pobbiItems);
    if (m_parts.wallet)
        ShowBalance(m_parts.wallet->GetCoin());
    SetTab(0);
    // A shop asked for before Started runs has to stay open.
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void ShopUI::ShowShopUI()
{
    m_isShowAsked = true;
    // The play UI goes 0.1 seconds later, not at once, so it is still there behind the popup as
    // that opens.
    Invoke("InvokeUIActiveFalse", 0.1f, [this] { InvokeUIActiveFalse(); });
    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
    InitPobbiItem();
    // The stored balance, which is what a purchase spends.
    if (m_parts.wallet)
        ShowBalance(m_parts.wallet->GetCoin());
}

void ShopUI::InvokeUIActiveFalse()
{
    if (m_parts.playUIObj)
        m_parts.playUIObj->SetActive(false);
}

void ShopUI::Hidden()
{
    // Undoes InvokeUIActiveFalse, so that play gets its UI back when the shop goes away.
    if (m_parts.playUIObj && !m_parts.playUIObj->ActiveSelf())
        m_parts.playUIObj->SetActive(true);
}

void ShopUI::OnTouchButton(const std::string& name)
{
    if (GameManager* game = GameManager::Instance())
        game->PlaySound(CustomEnum::Sound::BTN_COMMON);
    if (name == "TAB_POBBI")
        SetTab(0);
    else if (name == "TAB_LAND")
        SetTab(1);
    else if (name == "CLOSE" && m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
}

void ShopUI::InitPobbiItem()
{
    GameManager* game = GameManager::Instance();
    const int worn = game ? TitleScene::WornCostume(*game) : -1;
    for (size_t i = 0; i < m_pobbiItems.size(); ++i) {
        const auto key = CustomEnum::Offset(GameDataKey::POBBI_ITEM_0, static_cast<int>(i));
        const int value = game ? CustomUtil::SafeInt(game->GetData(key)).GetValue() : 0;
        // A stored value outside the three states counts as not owned.
        const bool known = value >= 0 && value <= static_cast<int>(ShopPobbiState::CHECK_ON);
        ShopPobbiItem& item = *m_pobbiItems[i];
        if (value == static_cast<int>(ShopPobbiState::CHECK_ON) && static_cast<int>(i) != worn) {
            // Another costume marked as worn that the title and the mascot passed over: shown
            // owned, not worn, and the save keeps its marks until the player next picks one.
            item.ShowState(ShopPobbiState::CHECK_OFF);
            continue;
        }
        // SetState also writes, so a stored value outside the three states is replaced by BUY in
        // the save.
        item.SetState(known ? static_cast<ShopPobbiState>(value) : ShopPobbiState::BUY);
    }
}

void ShopUI::PobbisSetCheckState(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pobbiItems.size()))
        return;
    // The new mark is written before the old ones are cleared. A stop in between leaves two
    // costumes marked as worn, which WornCostume can choose from, and not none.
    m_pobbiItems[static_cast<size_t>(index)]->SetState(ShopPobbiState::CHECK_ON);
    if (m_parts.landPobbi)
        m_parts.landPobbi->SetPobbiType(static_cast<CustomEnum::PobbiType>(index));
    // Rows still in BUY are skipped, since CHECK_OFF would hand over a costume that was never paid
    // for.
    for (size_t i = 0; i < m_pobbiItems.size(); ++i)
        if (static_cast<int>(i) != index && m_pobbiItems[i]->BtnState() != ShopPobbiState::BUY)
            m_pobbiItems[i]->SetState(ShopPobbiState::CHECK_OFF);
}

void ShopUI::SetTab(int index)
{
    m_tabIndex = index;
    for (size_t j = 0; j < m_parts.tabPanel.size(); ++j) {
        if (m_parts.tabPanel[j])
            m_parts.tabPanel[j]->SetActive(static_cast<int>(j) == index);
        // Sprite 0 is the open tab's picture, sprite 1 the other's.
        if (m_parts.tabImage[j] && m_parts.tabSprite[static_cast<int>(j) == index ? 0 : 1])
            m_parts.tabImage[j]->sprite = m_parts.tabSprite[static_cast<int>(j) == index ? 0 : 1];
    }
    if (index == 1)
        SetLandScrollMove();
}

// Puts the first buildable land in the middle of the view, held within the list's ends. With rows
// of 100, a view of 400 and a content of 1000, row 5 starts at 500 and gives 500 - 200 + 50 = 350,
// so its middle, 550, meets the view's middle. Row 1 gives 0 and row 7 gives 600.
float ShopUI::LandScrollTarget(int firstReady, bool isLastBuilt, float viewHeight, float contentHeight)
{
    const float h = viewHeight, H = contentHeight;
    // A negative index means no land is ready: the list goes to its end once the last land is
    // built, else to its top.
    if (firstReady < 0)
        return isLastBuilt ? H - h : 0;
    const float target = static_cast<float>(firstReady) * LAND_ROW_HEIGHT;
    if (target < h * 0.5f)
        return 0;
    if (target > H - h)
        return H - h;
    return target - h * 0.5f + LAND_ROW_HEIGHT / 2;
}

void ShopUI::SetLandScrollMove()
{
    if (!m_parts.landContentTr || !m_parts.landViewPortTr)
        return;
    GameManager* game = GameManager::Instance();
    const auto& price = Wallet::SHOP_LAND_PRICE;
    int firstReady = -1;
    bool isLastBuilt = false;
    for (size_t i = 0; i < price.size(); ++i) {
        const auto key = CustomEnum::Offset(GameDataKey::LAND_ITEM_0, static_cast<int>(i));
        const int v = game ? Wallet::LandProgress(game->GetData(key), static_cast<int>(i)) : 0;
        if (i + 1 == price.size())
            isLastBuilt = v == Config::LAND_COMPLETE_CODE;
        // The first match is kept. The complete code is ruled out by name, since v then holds a
        // mark and not a count.
        if (firstReady < 0 && v != Config::LAND_COMPLETE_CODE && v >= price[i])
            firstReady = static_cast<int>(i);
    }
    m_parts.landContentTr->rect.anchoredPosition.y = LandScrollTarget(
        firstReady, isLastBuilt, m_parts.landViewPortTr->rect.size.y, m_parts.landContentTr->rect.size.y);
    // Culls at once, so the rows fit the new position without waiting for the next Update.
    CullLandRows();
}

void ShopUI::Update()
{
    if (m_tabIndex == 1)
        CullLandRows();
}

void ShopUI::CullLandRows()
{
    if (!m_parts.landContentTr || !m_parts.landViewPortTr)
        return;
    const float scrolled = m_parts.landContentTr->rect.anchoredPosition.y;
    const float h = m_parts.landViewPortTr->rect.size.y;
    for (size_t i = 0; i < m_parts.landItems.size(); ++i) {
        // The row's top and bottom below the view's top edge.
        const float top = static_cast<float>(i) * LAND_ROW_HEIGHT - scrolled;
        // A row partly in view counts as in view. With rows of 100, a view of 400 and a scroll of
        // 350, row 3 spans -50 to 50 and shows, row 2 ends at -50 and does not; row 7 starts at
        // 350 and shows, row 8 at 450 does not.
        const bool inView = top < h && top + LAND_ROW_HEIGHT > 0;
        engine::GameObject& row = m_parts.landItems[i]->Object();
        // Runs each frame on the land tab, so the switch is made just when a row enters or leaves
        // the view.
        if (row.ActiveSelf() != inView)
            row.SetActive(inView);
    }
}

nlohmann::json ShopUI::DumpState() const
{
    // A shop that is not on screen dumps as JSON null.
    if (!Object().ActiveInHierarchy())
        return nullptr;
    nlohmann::json costumes = nlohmann::json::array();
    for (const ShopPobbiItem* item : m_pobbiItems)
        costumes.push_back({{"costume", std::string(CustomEnum::Name(item->GetParts().pobbiType))},
            {"state", std::string(CustomEnum::Name(item->BtnState()))}, {"affordable", item->IsAffordable()}});
    nlohmann::json lands = nlohmann::json::array();
    for (const ShopLandItem* item : m_parts.landItems) {
        nlohmann::json row = {
            {"land", std::string(CustomEnum::Name(item->GetParts().landType))}, {"shown", item->Object().ActiveSelf()}};
        // A row without a button has no "state" entry.
        if (item->GetParts().acceptBtn)
            row["state"] = std::string(CustomEnum::Name(item->GetParts().acceptBtn->LandState()));
        lands.push_back(row);
    }
    return {{"tab", m_tabIndex == 0 ? "POBBI" : "LAND"}, {"balance", m_shownBalance},
        {"landScroll", m_parts.landContentTr ? m_parts.landContentTr->rect.anchoredPosition.y : 0.0f},
        {"costumes", costumes}, {"lands", lands}};
}

void ShopUI::ShowLand(int landType)
{
    // The land row stores its purchase before calling here, so the world and the shop icon are
    // brought up to date after the save.
    if (m_parts.landManager)
        m_parts.landManager->ShowLand(static_cast<CustomEnum::LandType>(landType));
    if (m_parts.countUI)
        m_parts.countUI->CheckShopIcon();
}
