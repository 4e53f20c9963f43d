#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
} // namespace engine

class CountUI;
class LandManager;
class LandPobbi;
class PopupCurve;
class ShopLandItem;
class ShopPobbiItem;
class Wallet;

// The shop popup over the play screen: a costume tab (buy, wear) and a land tab (build).
// It sits on the popup's root; the panel below it carries the slide.
class ShopUI : public engine::Component {
public:
    static constexpr float LAND_ROW_HEIGHT = 185;

    PopupCurve* m_popupCurve = nullptr;
    std::array<engine::GameObject*, 2> m_tabPanel{}; // 0 costumes, 1 lands
    engine::GameObject* m_playUIObj = nullptr; // hidden while the shop is open
    engine::GameObject* m_landContentTr = nullptr; // scrolls; anchored and pivoted at its top
    engine::GameObject* m_landViewPortTr = nullptr;
    LandPobbi* m_landPobbi = nullptr;
    Wallet* m_wallet = nullptr; // pays for costumes
    LandManager* m_landManager = nullptr; // shows a land once it is built
    CountUI* m_countUI = nullptr; // the shop button's signal
    std::vector<ShopPobbiItem*> m_pobbiItems; // in PobbiType order
    // The tab buttons' pictures and their looks (index 0 shown, 1 not).
    std::array<engine::Image*, 2> m_tabImage{};
    std::array<engine::Sprite, 2> m_tabSprite{};
    // The land rows, in LandType order. The renderer does not clip, so rows wholly outside
    // the viewport are hidden and the panel's opaque bands cover the rest.
    std::vector<ShopLandItem*> m_landItems;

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

    int m_tabIndex = 0;
    bool m_isShowAsked = false; // a show before Started must not be undone by it
};
