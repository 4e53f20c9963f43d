#pragma once

#include "core/KeyFwd.h"
#include "core/TextKey.h"
#include "engine/Component.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"
#include "progression/ProgressionEnum.h"

#include <array>
#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace platform {
class Translations;
}

class ShopUI;

// One costume row of the shop: a buy button until the costume is owned, then a select
// button whose tick shows the costume being worn. The buy button looks unavailable while the
// balance cannot pay, and a purchase the balance can pay is asked about first.
class ShopPobbiItem : public engine::Component {
public:
    struct Parts {
        engine::GameObject* checkBtnObj = nullptr;
        engine::GameObject* buyBtnObj = nullptr;
        engine::ClipAnimation* checkAnim = nullptr; // "check_on", "check_off"
        CustomEnum::PobbiType pobbiType = CustomEnum::PobbiType::POBBI_S01;
        std::string name; // as the row shows it; the purchase question names it
        engine::Image* buyBtnImage = nullptr;
        std::array<engine::Sprite, 2> buySprite; // 0 the balance pays, 1 it does not
        engine::Text* checkText = nullptr; // WEAR, or WORN on the costume worn
        const platform::Translations* translations = nullptr; // the captions and the dialogs' words
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    // The select button's caption: 0 owned, 1 worn.
    static constexpr std::array<CustomEnum::LanguageTextType, 2> CHECK_CAPTION{
        CustomEnum::LanguageTextType::SHOP_WEAR, CustomEnum::LanguageTextType::SHOP_WORN};

    CustomEnum::ShopPobbiState m_state = CustomEnum::ShopPobbiState::BUY;
    ShopUI* m_shopUI = nullptr; // the owning shop, found among the parents when created

    CustomEnum::ShopPobbiState BtnState() const { return m_state; }

    // Shows the state and stores it.
    void SetState(CustomEnum::ShopPobbiState state);
    // Shows the state only (a costume the save marks worn but the mascot passed over).
    void ShowState(CustomEnum::ShopPobbiState state);
    void SetCheckBtn(bool isCheck);
    // "CHECK" wears the costume, "BUY" buys it.
    void OnTouchButton(const std::string& name);
    // When the balance covers the price, asks whether to spend it; else says it does not.
    void BuyItem();
    // The answer "Yes": spends the price if the balance still covers it (owned, not worn).
    void ConfirmBuy();

    int Price() const;
    // The buy button looks available or not; a press works in either look.
    void SetAffordable(bool canPay);
    bool IsAffordable() const { return m_isAffordable; }
    // "Buy Builder Pobbi for 5,000 coins?" in the player's language.
    std::string BuyQuestion() const;

    void Created() override;

private:
    CustomEnum::GameDataKey StateKey() const;
    void SayNotEnough() const;

    Parts m_parts;
    bool m_isAffordable = true;
    // A question answered after the shop is gone must not buy into it.
    engine::Lifetime m_lifetime;
};
