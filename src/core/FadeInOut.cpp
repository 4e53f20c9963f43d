/*
 * Carries a scene change through a chain of coroutines: CFadeOut raises the picture's alpha to 1
 * and calls ChangeScene, whose CLoadScene polls the background load once a frame and starts
 * CFadeIn when it is done. m_isFadeInOut turns away a second fade while one runs, and m_load tells
 * a loader whether a newer load has taken its place. m_timer counts the fraction of a fade that
 * has passed, not seconds.
 */
#include "core/FadeInOut.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Image.h"


namespace {

// Frame times are floats: thirty steps of 1/30 add up to a hair below 1. Snapping the last
// ten-thousandth keeps a fade at its nominal frame count.
float Clamp01(float value)
{
    constexpr float SNAP = 1e-4f;
    if (value >= 1.0f - SNAP)
        return 1.0f;
    if (value <= SNAP)
        return 0.0f;
    return value;
}

} // namespace

// The share of a whole fade that one frame covers: with FADE_TIME at 0.5, a frame of 1/60 s gives
// 1/30, so a fade takes thirty frames.
float FadeInOut::Step() const
{
    return GetEngine().GetTime().UnscaledDeltaTime() / FADE_TIME;
}

float FadeInOut::Alpha() const
{
    return m_parts.fadeSr ? m_parts.fadeSr->color.a : 0.0f;
}

void FadeInOut::SetAlpha(float alpha)
{
    if (m_parts.fadeSr)
        m_parts.fadeSr->color.a = alpha;
}

void FadeInOut::StartFadeOut(const std::string& sceneName)
{
    if (m_isFadeInOut)
        return;
    m_isFadeInOut = true;
    m_timer = 0;
    m_target = sceneName;
    SetAlpha(0);
    StartSequence(CFadeOut(sceneName));
}

// The name is taken by value because the coroutine goes on after its caller has returned, when a
// reference could dangle.
engine::Sequence FadeInOut::CFadeOut(std::string sceneName)
{
    float alpha = 0;
    while (alpha < 1) {
        m_timer += Step();
        alpha = Clamp01(m_timer);
        SetAlpha(alpha);
        co_await engine::NextFrame();
    }
    // Must be cleared before the load starts, or the StartFadeIn at its end would be refused and
    // the screen would stay covered.
    m_isFadeInOut = false;
    ChangeScene(sceneName);
}

void FadeInOut::StartFadeIn()
{
    if (m_isFadeInOut)
        return;
    m_isFadeInOut = true;
    m_timer = 0;
    SetAlpha(1);
    StartSequence(CFadeIn());
}

engine::Sequence FadeInOut::CFadeIn()
{
    float alpha = 1;
    while (alpha > 0) {
        m_timer += Step();
        alpha = Clamp01(1.0f - m_timer);
        SetAlpha(alpha);
        co_await engine::NextFrame();
    }
    m_isFadeInOut = false;
    SetAlpha(0);
}

void FadeInOut::ChangeScene(const std::string& sceneName)
{
    if (m_parts.gameManager) {
        // Music plays on into PlayScene; any other target stops it.
        if (sceneName != "PlayScene")
            m_parts.gameManager->StopBGM();
        m_parts.gameManager->StopSound(false);
    }
    StartSequence(CLoadScene(sceneName));
}

engine::Sequence FadeInOut::CLoadScene(std::string sceneName)
{
    auto load = GetEngine().LoadSceneAsync(sceneName);
    m_load = load;
    m_target = sceneName;
    for (;;) {
        // A newer load replaced this one before it finished; that one fades in.
        if (m_load != load)
            co_return;
        if (load->isDone) {
            if (engine::Scene* active = GetEngine().ActiveScene())
                GetEngine().GetTrace().Emit("scene", {{"scene", active->Name()}});
            if (m_parts.fadeSr)
                m_parts.fadeSr->color = engine::Color::Black();
            m_load.reset();
            // A fade out asked for during the load keeps its own target.
            if (!m_isFadeInOut)
                m_target.clear();
            StartFadeIn();
            co_return;
        }
        // The new scene may take over only past 0.8 of the load; at exactly 0.8 it still waits.
        load->allowActivation = load->progress > 0.8f;
        co_await engine::NextFrame();
    }
}
