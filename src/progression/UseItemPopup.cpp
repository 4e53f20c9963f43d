#include "progression/UseItemPopup.h"

#include "board/BoardEnum.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "play/BlockManager.h"
#include "progression/LandPobbi.h"
#include "widgets/PopupCurve.h"

#include <nlohmann/json.hpp>

using CustomEnum::PobbiSkill;
using CustomEnum::Sound;

void UseItemPopup::Started()
{
    if (m_undoAnim)
        m_undoAnim->onEvent = [this](const std::string& name) { OnUndoEvent(name); };
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void UseItemPopup::PlaySound(Sound sound) const
{
    if (GameManager* gm = m_gameManager ? m_gameManager : GameManager::Instance())
        gm->PlaySound(sound);
}

bool UseItemPopup::IsOpen() const
{
    return Object().ActiveSelf();
}

void UseItemPopup::ShowUseItemPopup(PobbiSkill pobbiSkill)
{
    m_isShowAsked = true;
    m_isSkill = false;
    m_isAnswered = false;
    m_pobbiSkill = pobbiSkill;
    Object().SetActive(true);
    if (m_popupCurve)
        m_popupCurve->Object().SetActive(true);
    if (pobbiSkill == PobbiSkill::UNDO && m_undoAnim)
        m_undoAnim->Play(0, "undo", false);
    for (size_t i = 0; i < m_panelObj.size(); ++i)
        if (m_panelObj[i])
            m_panelObj[i]->SetActive(int(pobbiSkill) == int(i) + 1);
}

void UseItemPopup::OnTouchButton(const std::string& name)
{
    if (m_isAnswered)
        return;
    PlaySound(Sound::BTN_COMMON);
    const bool yes = name == "YES";
    GetEngine().GetTrace().Emit(
        "skill", {{"action", yes ? "confirmed" : "cancelled"}, {"skill", std::string(CustomEnum::Name(m_pobbiSkill))}});
    if (yes) {
        m_isAnswered = true;
        if (m_pobbiSkill == PobbiSkill::REMOVE || m_pobbiSkill == PobbiSkill::DOUBLE)
            m_isSkill = true;
        if (m_pobbiSkill == PobbiSkill::UNDO) {
            PlaySound(Sound::ITEM_UNDO);
            if (m_undoAnim)
                m_undoAnim->Play(0, "item_go", false);
        }
        if (m_landPobbi)
            m_landPobbi->DisableSkillBtn();
        // Without its animation nothing would ever say "go": undo at once.
        if (m_pobbiSkill == PobbiSkill::UNDO && !(m_undoAnim && m_undoAnim->HasClip("item_go"))) {
            OnUndoEvent("go");
            return;
        }
    } else if (m_landPobbi) {
        m_landPobbi->SkillBtnIdle();
    }
    // The confirmed UNDO stays up until its animation says "go".
    if ((!yes || m_pobbiSkill != PobbiSkill::UNDO) && m_popupCurve)
        m_popupCurve->ClosePopup();
}

void UseItemPopup::OnUndoEvent(const std::string& name)
{
    if (name != "go")
        return;
    if (m_blockManager)
        m_blockManager->UseSkill(PobbiSkill::UNDO);
    if (m_undoParticle)
        m_undoParticle->Play();
    GetEngine().GetTrace().Emit("skill", {{"action", "undone"}, {"skill", "UNDO"}});
    Object().SetActive(false);
}

void UseItemPopup::Hidden()
{
    // A board that is itself going away (the scene is being left) starts no selection.
    const bool boardShown = m_blockManager && m_blockManager->Object().ActiveInHierarchy();
    if (m_isSkill && (m_pobbiSkill == PobbiSkill::REMOVE || m_pobbiSkill == PobbiSkill::DOUBLE) && boardShown)
        m_blockManager->UseSkill(m_pobbiSkill);
    m_isSkill = false;
}

nlohmann::json UseItemPopup::DumpState() const
{
    return {{"open", IsOpen()}, {"skill", std::string(CustomEnum::Name(m_pobbiSkill))}, {"answered", m_isAnswered}};
}
