/*
 * Plays the logo and then asks for the title, either when the logo has run its course or on a
 * press. Started lets the clip's events drive SetPobbiZ and EndFrame, or sets timers for the same
 * two calls. EndFrame's delayed call and the skip in Update meet in InvokeSetState, where
 * m_isLeaving lets only the first through.
 */
#include "core/Logo.h"

#include "core/AlertManager.h"
#include "core/FadeInOut.h"
#include "core/GameEnum.h"
#include "core/GameManager.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

void Logo::Started()
{
    if (m_parts.logoAnim && m_parts.logoAnim->HasClip(CLIP_NAME)) {
        m_parts.logoAnim->onEvent = [this](const std::string& name) { OnAnimationEvent(name); };
        m_parts.logoAnim->Play(0, CLIP_NAME, false);
        // With the timers set as well, both calls would come twice.
        return;
    }
    Invoke("SetPobbiZ", POBBI_FRONT_TIME, [this] { SetPobbiZ(); });
    Invoke("EndFrame", LAST_FRAME_TIME, [this] { EndFrame(); });
}

void Logo::Update()
{
    m_seconds += GetEngine().GetTime().DeltaTime();
    // A press at 0.6 seconds is dropped, not remembered until SKIP_AFTER.
    if (!m_isLeaving && m_seconds >= SKIP_AFTER && SkipPressed())
        InvokeSetState();
}

bool Logo::SkipPressed() const
{
    engine::Engine& engine = GetEngine();
    if (engine.IsModalOpen())
        return false;
    // An Escape that just answered a dialog, or a dialog about to open, is not for the logo.
    if (const AlertManager* alerts = engine.FindFirst<AlertManager>(); alerts && alerts->TakesBackKey())
        return false;
    const GameManager* game = Game();
    const FadeInOut* fader = game ? game->GetParts().fadeInOut : nullptr;
    // A request ignored by the fader would still have set m_isLeaving, and no later one could get
    // through.
    if (fader && (fader->IsFading() || fader->IsLoading()))
        return false;
    const engine::Input& input = engine.GetInput();
    const auto& touches = input.Touches();
    // Only a touch that begins now counts, so a finger resting on the screen does not skip.
    const bool pressed = input.MouseDown() || std::any_of(touches.begin(), touches.end(), [](const engine::Touch& t) {
        return t.phase == engine::TouchPhase::Began;
    });
    return pressed || input.KeyPressed(engine::Key::Enter) || input.KeyPressed(engine::Key::Space) ||
        input.BackPressed() || input.PadPressed(engine::PadButton::A) || input.PadPressed(engine::PadButton::Start);
}

GameManager* Logo::Game() const
{
    return m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
}

void Logo::OnAnimationEvent(const std::string& name)
{
    if (name == "SetPobbiZ")
        SetPobbiZ();
    else if (name == "EndFrame")
        EndFrame();
}

void Logo::SetPobbiZ()
{
    if (m_parts.logoPobbiTr)
        m_parts.logoPobbiTr->SetAsLastSibling();
}

void Logo::EndFrame()
{
    Invoke("InvokeSetState", 1.0f, [this] { InvokeSetState(); });
}

void Logo::InvokeSetState()
{
    if (m_isLeaving)
        return;
    m_isLeaving = true;
    // A skip during the last second finds EndFrame's call still pending.
    CancelInvoke("InvokeSetState");
    if (GameManager* gm = Game())
        gm->SetGameState(CustomEnum::GameState::TITLE);
}
