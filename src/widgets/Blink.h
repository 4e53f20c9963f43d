#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Turns an object on and off twice a second while this one is shown: the first flip comes
// BLINK_TIME after showing, a full on-off cycle takes twice that (scaled time).
class Blink : public engine::Component {
public:
    static constexpr float BLINK_TIME = 0.5f;

    struct Parts {
        engine::GameObject* blinkObject = nullptr; // the object flipped; nothing blinks without it
    };
    void Bind(const Parts& parts);

    bool m_isBlink = false; // blinking allowed

    void Shown() override;
    void Hidden() override;

private:
    engine::Sequence CBlink(float interval);

    Parts m_parts;
};
