#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine
namespace platform {
class NumberFormat;
}

class CoinUI;
class CountUI;
class LandManager;
class LandPobbi;
class PopupCurve;
class ShopLandItem;
class ShopPobbiItem;
class Wallet;

// The shop popup over the play screen: a costume tab (buy, wear) and a land tab (build),
// under the coin balance, which follows every change while the shop is open. It sits on the
// popup's root; the panel below it carries the slide.
class ShopUI : public engine::Component {
public:
    static constexpr float LAND_ROW_HEIGHT = 185;

    struct Parts {
        PopupCurve* popupCurve = nullptr;
        std::array<engine::GameObject*, 2> tabPanel{}; // 0 costumes, 1 lands
        engine::GameObject* playUIObj = nullptr; // hidden while the shop is open
        engine::GameObject* landContentTr = nullptr; // scrolls; anchored and pivoted at its top
        engine::GameObject* landViewPortTr = nullptr;
        LandPobbi* landPobbi = nullptr;
        Wallet* wallet = nullptr; // pays for costumes; its balance is shown as it changes
        CoinUI* coinUI = nullptr; // the balance in the shop's header, set by the shop
        const platform::NumberFormat* numbers = nullptr; // groups the prices' digits
        LandManager* landManager = nullptr; // shows a land once it is built
        CountUI* countUI = nullptr; // the shop button's signal
        // The tab buttons' pictures and their looks (index 0 shown, 1 not).
        std::array<engine::Image*, 2> tabImage{};
        std::array<engine::Sprite, 2> tabSprite{};
        // The land rows, in LandType order. The renderer does not clip, so rows wholly outside
        // the viewport are hidden and the panel's opaque bands cover the rest.
        std::vector<ShopLandItem*> landItems;
    };
    // Also follows the wallet's balance from now on.
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    std::vector<ShopPobbiItem*> m_pobbiItems; // in PobbiType order

    // Shows `coin` as the balance, and each price it cannot pay as unavailable.
    void ShowBalance(int coin);
    int ShownBalance() const { return m_shownBalance; }

    // A land built in the shop appears in the world at once.
    void ShowLand(int landType);

    void ShowShopUI();
    // "TAB_POBBI", "TAB_LAND", "CLOSE".
    void OnTouchButton(const std::string& name);
    void PobbisSetCheckState(int index);
    void SetTab(int index);
    // Brings the first land ready to build into the middle of the view, held at the ends.
    void SetLandScrollMove();
    // Where SetLandScrollMove puts the content's top (0 = the list's top).
    static float LandScrollTarget(int firstReady, bool isLastBuilt, float viewHeight, float contentHeight);
    void InitPobbiItem();
    void InvokeUIActiveFalse();

    int TabIndex() const { return m_tabIndex; }
    // The shown tab and every row's state; null while the shop is closed.
    nlohmann::json DumpState() const;

    void Started() override;
    void Hidden() override;
    void Update() override;

private:
    void CullLandRows();

    Parts m_parts;
    engine::Connection m_balance;
    int m_shownBalance = 0;
    int m_tabIndex = 0;
    bool m_isShowAsked = false; // a show before Started must not be undone by it
};
