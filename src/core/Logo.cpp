#include "core/Logo.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Overshoots a little before settling: a friendly pop.
float BackOut(float t)
{
    constexpr float s = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}

float SmoothStep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Progress of `t` through [from, to], clamped.
float Span(float t, float from, float to)
{
    return Clamp01((t - from) / (to - from));
}

} // namespace

void Logo::Started()
{
    Pose(0);
    StartSequence(CPlayLogo());
}

engine::Sequence Logo::CPlayLogo()
{
    float t = 0;
    while (t < ANIMATION_LENGTH) {
        co_await engine::NextFrame();
        t += GetEngine().GetTime().DeltaTime();
        if (!m_pobbiInFront && t >= POBBI_FRONT_TIME)
            SetPobbiZ();
        Pose(std::min(t, ANIMATION_LENGTH));
    }
    EndFrame();
}

void Logo::Pose(float t)
{
    if (m_emblemTr) {
        const float pop = t <= 0 ? 0.0f : BackOut(Span(t, 0.0f, 0.45f));
        m_emblemTr->localScale = {pop, pop, 1};
    }
    if (m_logoPobbiTr) {
        // Rises from behind the emblem, hangs at the top, then drops in front of it and
        // squashes on landing.
        const float rise = SmoothStep(Span(t, 0.3f, 0.8f));
        const float fall = Span(t, POBBI_FRONT_TIME, 1.25f);
        float y = -30.0f + 250.0f * rise;
        if (t >= POBBI_FRONT_TIME)
            y = 220.0f - 300.0f * fall * fall;
        const float land = Span(t, 1.25f, 1.55f);
        const float squash = land > 0 && land < 1 ? 0.12f * std::sin(land * 3.14159265f) : 0.0f;
        m_logoPobbiTr->rect.anchoredPosition.y = y;
        const float grow = 0.6f + 0.4f * rise;
        m_logoPobbiTr->localScale = {grow * (1 + squash), grow * (1 - squash), 1};
    }
    if (m_nameText)
        m_nameText->color.a = SmoothStep(Span(t, 1.2f, 1.7f));
}

void Logo::SetPobbiZ()
{
    m_pobbiInFront = true;
    if (m_logoPobbiTr)
        m_logoPobbiTr->SetAsLastSibling();
}

void Logo::EndFrame()
{
    Invoke("InvokeSetState", 1.0f, [this] { InvokeSetState(); });
}

void Logo::InvokeSetState()
{
    GameManager* gm = m_gameManager ? m_gameManager : GameManager::Instance();
    if (gm)
        gm->SetGameState(CustomEnum::GameState::TITLE);
}
