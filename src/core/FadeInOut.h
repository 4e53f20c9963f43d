#pragma once

#include "engine/Component.h"
#include "engine/Vec3.h"

#include <memory>
#include <string>

namespace engine {
class Image;
struct SceneLoad;
} // namespace engine

class GameManager;

// The scene fader: fades the screen to its picture's colour in real time, loads the next
// scene in the background while the screen is covered, and fades back in. A fade asked for
// while one runs is ignored; one asked for while a scene loads is not.
class FadeInOut : public engine::Component {
public:
    static constexpr float FADE_TIME = 0.5f;

    // Wired by the start-up scene: the full-screen picture on the fader layer and the
    // controller the audio is stopped through.
    struct Parts {
        engine::Image* fadeSr = nullptr;
        GameManager* gameManager = nullptr;
    };
    void Bind(const Parts& parts) { m_parts = parts; }
    const Parts& GetParts() const { return m_parts; }

    void StartFadeOut(const std::string& sceneName);
    void StartFadeIn();
    void ChangeScene(const std::string& sceneName);
    // The fader is drawn on a screen-space layer above every camera, so it covers the
    // screen wherever the camera is; the position is only kept.
    void SetPosition(engine::Vec3 position) { m_position = position; }
    engine::Vec3 Position() const { return m_position; }

    bool IsFading() const { return m_isFadeInOut; }
    bool IsLoading() const { return m_load != nullptr; }
    // The scene load in progress, null when none.
    std::shared_ptr<const engine::SceneLoad> CurrentLoad() const { return m_load; }
    float Timer() const { return m_timer; }
    // The name of the scene being faded to or loaded, empty when idle.
    const std::string& TargetScene() const { return m_target; }

private:
    engine::Sequence CFadeOut(std::string sceneName);
    engine::Sequence CFadeIn();
    engine::Sequence CLoadScene(std::string sceneName);
    void SetAlpha(float alpha);
    float Alpha() const;
    float Step() const;

    Parts m_parts;
    float m_timer = 0;
    bool m_isFadeInOut = false;
    engine::Vec3 m_position{};
    std::shared_ptr<engine::SceneLoad> m_load;
    std::string m_target;
};
