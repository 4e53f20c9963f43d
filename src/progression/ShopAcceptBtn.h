#pragma once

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

// A land row's build button and progress gauge. The button takes presses only while the
// land can be built; its picture and caption follow the state.
class ShopAcceptBtn : public engine::Component {
public:
    engine::Button* m_acceptBtn = nullptr;
    engine::Image* m_btnImage = nullptr;
    std::array<engine::Sprite, 3> m_btnSprite; // by ShopLandState: LOCK, ACCEPT, COMPLETE
    engine::Text* m_btnText = nullptr; // the caption, by state (may be left out)
    engine::Text* m_gaugeText = nullptr;
    engine::Image* m_gaugeImage = nullptr; // filled to the share collected

    static constexpr std::array<const char*, 3> CAPTION{"LOCKED", "BUILD", "BUILT"};

    CustomEnum::ShopLandState LandState() const { return m_state; }

    // "First Play {0}/{1}" (isFirst) or "Collect {0}/{1}", with {0} = min held at max.
    void SetGauge(int min, int max, bool isFirst);
    void SetState(CustomEnum::ShopLandState state);

    // The gauge text as last set.
    static std::string GaugeText(int min, int max, bool isFirst);

private:
    CustomEnum::ShopLandState m_state = CustomEnum::ShopLandState::LOCK;
};
