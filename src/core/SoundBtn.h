#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

#include <array>

namespace engine {
class Image;
}

class GameManager;

// The on/off switch for sound. Its state is SETTING_SOUND ("0" on, "1" off), read each time
// the button is shown.
class SoundBtn : public engine::Component {
public:
    // Index 0 shows sound on, 1 sound off.
    std::array<engine::Sprite, 2> m_soundSprite;
    engine::Image* m_soundImage = nullptr;
    // Wired by the scene; the live controller when left empty.
    GameManager* m_gameManager = nullptr;

    void Shown() override;
    void SetSound(bool isSound);
    void OnTouchButton();

    bool IsSound() const { return m_isSound; }

private:
    GameManager* Manager() const;

    bool m_isSound = true;
};
