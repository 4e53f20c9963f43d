#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class ClipAnimation;
class GameObject;
} // namespace engine

class GameManager;

// Runs the logo scene. The logo clip calls SetPobbiZ when the mascot lands in front of the
// emblem and EndFrame at its last frame; the title follows one second later. From SKIP_AFTER
// seconds on, a press, a click or Enter, Space or Escape goes to the title at once; however
// many come, the title is asked for once.
class Logo : public engine::Component {
public:
    static constexpr const char* CLIP_NAME = "logo";
    // When the clip cannot play (no pictures, headless tests) the two calls still come at
    // the clip's times.
    static constexpr float POBBI_FRONT_TIME = 1.55f;
    static constexpr float LAST_FRAME_TIME = 3.2f;
    static constexpr float SKIP_AFTER = 1.0f; // seconds of the scene before a press skips it

    // Wired by the scene builder.
    struct Parts {
        engine::GameObject* logoPobbiTr = nullptr;
        engine::ClipAnimation* logoAnim = nullptr;
        GameManager* gameManager = nullptr; // the live controller when left empty
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    void Started() override;
    void Update() override;

    // The mascot moves to the last place among its siblings, over the other logo pictures.
    void SetPobbiZ();
    // The animation's last frame: the title follows after a second.
    void EndFrame();
    // Asks for the title, once.
    void InvokeSetState();

private:
    void OnAnimationEvent(const std::string& name);
    GameManager* Game() const;
    // A press or key of this frame that the logo may take: none while a dialog holds the
    // input or the fader is busy (it would ignore the change).
    bool SkipPressed() const;

    Parts m_parts;
    float m_seconds = 0;
    bool m_isLeaving = false;
};
