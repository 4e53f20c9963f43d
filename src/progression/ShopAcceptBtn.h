#pragma once

#include "core/TextKey.h"
#include "engine/Component.h"
#include "engine/Sprite.h"
#include "progression/ProgressionEnum.h"

#include <array>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
namespace platform {
class Translations;
}

// A land row's build button and progress gauge. The button takes presses only while the
// land can be built; its picture and caption follow the state.
class ShopAcceptBtn : public engine::Component {
public:
    struct Parts {
        engine::Button* acceptBtn = nullptr;
        engine::Image* btnImage = nullptr;
        std::array<engine::Sprite, 3> btnSprite; // by ShopLandState: LOCK, ACCEPT, COMPLETE
        engine::Text* btnText = nullptr; // the caption, by state (may be left out)
        engine::Text* gaugeText = nullptr;
        engine::Image* gaugeImage = nullptr; // filled to the share collected
        const platform::Translations* translations = nullptr; // the caption's and gauge's words
    };
    void Bind(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    static constexpr std::array<CustomEnum::LanguageTextType, 3> CAPTION{CustomEnum::LanguageTextType::SHOP_LAND_LOCKED,
        CustomEnum::LanguageTextType::SHOP_LAND_BUILD, CustomEnum::LanguageTextType::SHOP_LAND_BUILT};

    CustomEnum::ShopLandState LandState() const { return m_state; }

    // "First Play {0}/{1}" (isFirst) or "Collect {0}/{1}", with {0} = min held at max.
    void SetGauge(int min, int max, bool isFirst);
    void SetState(CustomEnum::ShopLandState state);

    // The gauge text as last set.
    std::string GaugeText(int min, int max, bool isFirst) const;

private:
    Parts m_parts;
    CustomEnum::ShopLandState m_state = CustomEnum::ShopLandState::LOCK;
};
