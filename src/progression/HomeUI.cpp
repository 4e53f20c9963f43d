/*
 * Slides one panel out of view or back to rest. SetMove records the direction and restarts the
 * timer, and Update then moves the panel each frame until the time is up.
 */
#include "progression/HomeUI.h"

#include "core/GameManager.h"
#include "core/Motion.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

void HomeUI::Started()
{
    m_tr = &Object().rect;
    const float y0 = m_tr->anchoredPosition.y;
    if (m_parts.moveType == MoveType::MOVE_UP) {
        m_initPos = {0, y0};
        m_targetPos = {0, MOVE_DISTANCE};
    } else {
        m_initPos = {0, -y0};
        m_targetPos = {0, -MOVE_DISTANCE};
    }
}

void HomeUI::SetMove(bool isReverse)
{
    if (!m_tr)
        m_tr = &Object().rect;
    // The way out ends with the object inactive, so it has to be shown again before it can come
    // back.
    if (isReverse)
        Object().SetActive(true);
    m_reverseTargetPos = m_tr->anchoredPosition;
    m_isReverse = isReverse;
    m_isMove = true;
    m_timer = 0;
}

void HomeUI::Update()
{
    if (!m_isMove || !m_tr)
        return;
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    const float t = m_timer / Motion::Length(SLIDE_SECONDS, game && game->IsReducedMotion());
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    // The way back sets the position, while the way out adds to it. For a MOVE_UP panel resting at
    // y 0 with a curve of 1, the frame at t = 0.5 adds 284.
    if (m_isReverse)
        m_tr->anchoredPosition = engine::Vec2::Lerp(m_reverseTargetPos, m_initPos, clamped);
    else
        m_tr->anchoredPosition += engine::Vec2::Lerp(m_initPos, m_targetPos, clamped) * m_parts.animCurve(t);
    m_timer += GetEngine().GetTime().DeltaTime();
    // The test takes t from before this frame's step: the frame that passes the end still moves.
    if (t > 1) {
        m_isMove = false;
        if (!m_isReverse)
            Object().SetActive(false);
    }
}
