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
    struct Parts {
        // Index 0 shows sound on, 1 sound off.
        std::array<engine::Sprite, 2> soundSprite;
        engine::Image* soundImage = nullptr;
        // Wired by the scene; the live controller when left empty.
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void Shown() override;
    void SetSound(bool isSound);
    void OnTouchButton();

    bool IsSound() const { return m_isSound; }

private:
    GameManager* Manager() const;

    Parts m_parts;
    bool m_isSound = true;
};
