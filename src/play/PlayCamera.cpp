/*
 * Each frame runs at most one of two camera motions, a steady climb or the curve-driven pull-back,
 * and the pull-back comes first because Update returns before the climb code. The setters only
 * record the goal and raise a flag; Update moves the camera and lowers the flag at the end. Both
 * motions keep their goal in m_targetY, so the later setter call decides it.
 */
#include "play/PlayCamera.h"

#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "core/Config.h"

#include <algorithm>

void PlayCamera::SetMove(float targetY)
{
    if (!m_parts.camera)
        return;
    const float target = targetY + 1.5f;
    // Only upward moves are accepted: a camera already above the goal stays put, and a climb under
    // way keeps its old goal.
    if (m_parts.camera->position.y <= target) {
        m_isMove = true;
        m_targetY = target;
    }
}

void PlayCamera::SetGameOver(float targetY)
{
    m_isMove = false;
    m_targetY = targetY;
    // The start point is frozen here because Update blends from it each frame; blending from the
    // moving position would compound the progress.
    if (m_parts.camera)
        m_initPos = {m_parts.camera->position.x, m_parts.camera->position.y, 0};
    m_timer = 0;
    m_isGameover = true;
}

void PlayCamera::Update()
{
    if (!m_parts.camera)
        return;
    const float dt = GetEngine().GetTime().DeltaTime();
    if (m_isGameover) {
        const float k = std::clamp(m_parts.animCurve(m_timer), 0.0f, 1.0f);
        m_parts.camera->size = Config::SCREEN_HARF_RECT_Y + (9.8f - Config::SCREEN_HARF_RECT_Y) * k;
        const engine::Vec2 target{m_parts.camera->position.x, m_targetY + Config::SCREEN_RECT_Y};
        m_parts.camera->position = {
            m_initPos.x + (target.x - m_initPos.x) * k, m_initPos.y + (target.y - m_initPos.y) * k};
        // Tested before the timer advances, so the curve is sampled once at 1 or later before the
        // motion ends. With dt 0.02, a frame at 0.99 draws and moves the timer to 1.01, and the
        // next frame draws the end and stops.
        const bool done = m_timer >= 1;
        m_timer += dt;
        if (done) {
            // Sets the exact final size even if the curve does not end at 1.
            m_parts.camera->size = 9.8f;
            m_isGameover = false;
        }
        return;
    }
    if (!m_isMove)
        return;
    m_parts.camera->position.y += MOVE_SPEED * dt;
    if (m_parts.camera->position.y >= m_targetY) {
        m_isMove = false;
        // Removes the overshoot of the last step, which at dt 0.02 can be up to 0.1 units, before
        // the fade position is taken from the camera.
        m_parts.camera->position.y = m_targetY;
        if (GameManager* game = GetEngine().FindFirst<GameManager>())
            game->SetFadeInOutPosition({m_parts.camera->position.x, m_parts.camera->position.y, 0});
    }
}
