#pragma once

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vec3.h"

namespace engine {
struct Camera;
}


// Moves the play scene's camera: a climb to a height (SetMove), and at game over a
// pull-back that widens the view over a second (SetGameOver). No game code calls either;
// the scene may bind them to controls.
class PlayCamera : public engine::Component {
public:
    static constexpr float MOVE_SPEED = 5.0f; // world units a second

    // What the scene builder wires.
    struct Parts {
        engine::Camera* camera = nullptr;
        engine::Curve animCurve; // pull-back progress over 0..1 s
    };
    void Bind(const Parts& parts) { m_parts = parts; }

    // Climbs to targetY + 1.5 unless the camera is already above that.
    void SetMove(float targetY);
    void SetGameOver(float targetY);

    bool IsMoving() const { return m_isMove; }
    bool IsGameOverMoving() const { return m_isGameover; }

    void Update() override;

private:
    Parts m_parts;
    bool m_isMove = false;
    bool m_isGameover = false;
    float m_targetY = 0;
    float m_timer = 0;
    engine::Vec3 m_initPos{0, 0, 0};
};
