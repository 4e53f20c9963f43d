#pragma once

#include "core/SafeInt.h"
#include "engine/Component.h"
#include "progression/ProgressionEnum.h"

namespace engine {
class GameObject;
}

class Land;
class ShopAcceptBtn;
class ShopUI;

// One land row of the shop: its progress toward the land, and the build button.
class ShopLandItem : public engine::Component {
public:
    struct Parts {
        ShopAcceptBtn* acceptBtn = nullptr;
        ShopUI* shopUI = nullptr; // the owning shop
        CustomEnum::LandType landType = CustomEnum::LandType::LAND_0;
        engine::GameObject* checkObj = nullptr; // the built mark
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    CustomUtil::SafeInt m_minCount; // the progress read at the last refresh

    // Reads the stored progress into the gauge, the built mark and the button's state.
    void InitBtnState();
    // Builds the land when it is ready; any other press only sounds.
    void OnTouchAcceptBtn();

    void Shown() override { InitBtnState(); }

private:
    // The world's land this row builds, when the shop knows the world.
    const Land* BuiltLand() const;

    Parts m_parts;
};
