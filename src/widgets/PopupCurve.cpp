/*
 * Moves a panel between its resting place and one screen below, a step each frame. Shown starts
 * the open slide, while ClosePopup only raises a flag that Update acts on once no open slide is
 * running. Both slides share one timer, which Advance puts back to zero at the end of each.
 */
#include "widgets/PopupCurve.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "core/Motion.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

void PopupCurve::Bind(const Parts& parts)
{
    m_parts = parts;
}

// Hermite keys with slope 3 at the moving end: 1 - (1 - t)^3 and t^3.
engine::Curve PopupCurve::DefaultOpenCurve()
{
    return engine::Curve{{0, 0, 3, 3}, {1, 1, 0, 0}};
}

engine::Curve PopupCurve::DefaultCloseCurve()
{
    return engine::Curve{{0, 0, 0, 0}, {1, 1, 3, 3}};
}

void PopupCurve::OpenPopup()
{
    if (m_isClose) {
        m_isClose = false;
        m_moveTimer = 0;
        // Hidden first, so that the SetActive(true) below is a real change and Shown starts a new
        // slide.
        Object().SetActive(false);
    }
    Object().SetActive(true);
}

void PopupCurve::ClosePopup()
{
    m_isClose = true;
}

void PopupCurve::SetTime(float time)
{
    m_moveTime = time;
}

void PopupCurve::Created()
{
    m_tr = &Object().rect;
    // Replaces the default in the header with the configured design height.
    m_initPos = {0, -static_cast<float>(Config::SCREEN_HEIGHT), 0};
    Object().SetActive(m_parts.isAwakeActive);
}

void PopupCurve::Shown()
{
    // The timer is left as it is: a slide cut short by hiding resumes from there.
    m_isOpen = true;
    Place(m_initPos.x, m_initPos.y);
}

void PopupCurve::Update()
{
    if (!m_isOpen && !m_isClose)
        return;
    const float length = SlideTime();
    if (m_isOpen) {
        // A slide of no length counts as finished, which also avoids dividing by zero. Halfway
        // through, the default curve gives 1 - 0.5^3 = 0.875, so the panel is an eighth of the
        // design height below its place.
        const float f = m_parts.animCurve[0](length > 0 ? m_moveTimer / length : 1);
        Place(m_initPos.x, m_initPos.y + f * static_cast<float>(Config::SCREEN_HEIGHT));
        if (Advance(length)) {
            // The curve was read before the timer moved on, so the last step falls short of the
            // end; this puts the panel exactly in place.
            Place(0, 0);
            m_isOpen = false;
        }
    } else if (m_isClose) {
        const float f = m_parts.animCurve[1](length > 0 ? m_moveTimer / length : 1);
        Place(0, -f * ScreenHeight());
        if (Advance(length)) {
            // Back to the waiting position, since the close slide may have covered a different
            // height.
            Place(m_initPos.x, m_initPos.y);
            m_isClose = false;
            engine::GameObject* parent = Object().Parent();
            Object().SetActive(false);
            if (m_parts.isParentFalse && parent)
                parent->SetActive(false);
        }
    }
}

bool PopupCurve::Advance(float length)
{
    m_moveTimer += GetEngine().GetTime().UnscaledDeltaTime();
    if (m_moveTimer < length)
        return false;
    // Time beyond the end is dropped, so the next slide starts from zero.
    m_moveTimer = 0;
    return true;
}

float PopupCurve::SlideTime() const
{
    const GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GetEngine().FindFirst<GameManager>();
    return Motion::Length(m_moveTime, gm && gm->IsReducedMotion());
}

float PopupCurve::ScreenHeight() const
{
    const GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GetEngine().FindFirst<GameManager>();
    return static_cast<float>(gm ? gm->PhysicalScreenHeight() : Config::SCREEN_HEIGHT);
}

void PopupCurve::Place(float x, float y)
{
    if (m_tr)
        m_tr->anchoredPosition = {x, y};
}
