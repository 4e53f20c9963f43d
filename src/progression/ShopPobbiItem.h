#pragma once

#include "core/KeyFwd.h"
#include "engine/Component.h"
#include "progression/ProgressionEnum.h"

#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
} // namespace engine

class ShopUI;

// One costume row of the shop: a buy button until the costume is owned, then a select
// button whose tick shows the costume being worn.
class ShopPobbiItem : public engine::Component {
public:
    struct Parts {
        engine::GameObject* checkBtnObj = nullptr;
        engine::GameObject* buyBtnObj = nullptr;
        engine::ClipAnimation* checkAnim = nullptr; // "check_on", "check_off"
        CustomEnum::PobbiType pobbiType = CustomEnum::PobbiType::POBBI_S01;
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    CustomEnum::ShopPobbiState m_state = CustomEnum::ShopPobbiState::BUY;
    ShopUI* m_shopUI = nullptr; // the owning shop, found among the parents when created

    CustomEnum::ShopPobbiState BtnState() const { return m_state; }

    // Shows the state's button and stores the state.
    // Shows the state and stores it.
    void SetState(CustomEnum::ShopPobbiState state);
    // Shows the state only (a costume the save marks worn but the mascot passed over).
    void ShowState(CustomEnum::ShopPobbiState state);
    void SetCheckBtn(bool isCheck);
    // "CHECK" wears the costume, "BUY" buys it.
    void OnTouchButton(const std::string& name);
    // Spends the price when the balance covers it (owned, not worn); else says so.
    void BuyItem();

    void Created() override;

private:
    CustomEnum::GameDataKey StateKey() const;

    Parts m_parts;
};
