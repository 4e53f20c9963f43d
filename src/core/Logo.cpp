#include "core/Logo.h"

#include "core/GameEnum.h"
#include "core/GameManager.h"
#include "engine/ClipAnimation.h"
#include "engine/GameObject.h"

void Logo::Started()
{
    if (m_parts.logoAnim && m_parts.logoAnim->HasClip(CLIP_NAME)) {
        m_parts.logoAnim->onEvent = [this](const std::string& name) { OnAnimationEvent(name); };
        m_parts.logoAnim->Play(0, CLIP_NAME, false);
        return;
    }
    Invoke("SetPobbiZ", POBBI_FRONT_TIME, [this] { SetPobbiZ(); });
    Invoke("EndFrame", LAST_FRAME_TIME, [this] { EndFrame(); });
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
    GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
    if (gm)
        gm->SetGameState(CustomEnum::GameState::TITLE);
}
