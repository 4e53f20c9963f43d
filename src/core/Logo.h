#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class GameManager;

// Runs the logo scene: the emblem pops up, the mascot hops out from behind it and lands in
// front (SetPobbiZ), the name fades in, and at the last frame (EndFrame) the title follows
// one second later.
class Logo : public engine::Component {
public:
    static constexpr float ANIMATION_LENGTH = 2.2f;
    static constexpr float POBBI_FRONT_TIME = 0.95f;

    // Wired by the scene builder.
    engine::GameObject* m_logoPobbiTr = nullptr;
    engine::GameObject* m_emblemTr = nullptr;
    engine::Text* m_nameText = nullptr;
    GameManager* m_gameManager = nullptr; // the live controller when left empty

    void Started() override;

    // The mascot moves in front of the other logo pictures.
    void SetPobbiZ();
    // The animation's last frame: the title follows after a second.
    void EndFrame();
    void InvokeSetState();

private:
    engine::Sequence CPlayLogo();
    void Pose(float t);

    bool m_pobbiInFront = false;
};
