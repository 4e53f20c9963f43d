#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
} // namespace engine

class GameManager;

// Runs the logo scene. The logo clip calls SetPobbiZ when the mascot lands in front of the
// emblem and EndFrame at its last frame; the title follows one second later.
class Logo : public engine::Component {
public:
    static constexpr const char* CLIP_NAME = "logo";
    // When the clip cannot play (no pictures, headless tests) the two calls still come at
    // the clip's times.
    static constexpr float POBBI_FRONT_TIME = 1.55f;
    static constexpr float LAST_FRAME_TIME = 3.2f;

    // Wired by the scene builder.
    struct Parts {
        engine::GameObject* logoPobbiTr = nullptr;
        engine::ClipAnimation* logoAnim = nullptr;
        GameManager* gameManager = nullptr; // the live controller when left empty
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void Started() override;

    // The mascot moves to the last place among its siblings, over the other logo pictures.
    void SetPobbiZ();
    // The animation's last frame: the title follows after a second.
    void EndFrame();
    void InvokeSetState();

private:
    void OnAnimationEvent(const std::string& name);

    Parts m_parts;
};
