/*
 * Turns the player's answer about one skill into its effect on the board. ShowUseItemPopup stores
 * the skill and clears the previous answer, and OnTouchButton then settles the skill button and
 * either closes the popup or starts the undo animation. REMOVE and DOUBLE reach the block manager
 * from Hidden, after the popup has gone, while UNDO reaches it from OnUndoEvent, while the popup
 * is still up. The flags m_isSkill and m_isAnswered link these steps, so they must be set before
 * anything that may hide the root.
 */
#include "progression/UseItemPopup.h"

#include "board/BoardEnum.h"
#include "core/AlertManager.h"
#include "core/GameManager.h"
#include "core/SoundKey.h"
#include "core/TextKey.h"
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
    if (m_parts.undoAnim)
        m_parts.undoAnim->onEvent = [this](const std::string& name) { OnUndoEvent(name); };
    if (!m_isShowAsked)
        Object().SetActive(false);
}

void UseItemPopup::PlaySound(Sound sound) const
{
    // The bound controller wins over the global instance; with neither, the sound is skipped.
    if (GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GameManager::Instance())
        gm->PlaySound(sound);
}

bool UseItemPopup::IsOpen() const
{
    return Object().ActiveSelf();
}

void UseItemPopup::ShowUseItemPopup(PobbiSkill pobbiSkill)
{
    m_isShowAsked = true;
    // Cleared on each show, so a REMOVE or DOUBLE confirmed earlier cannot start a selection when
    // this popup closes.
    m_isSkill = false;
    m_isAnswered = false;
    m_pobbiSkill = pobbiSkill;
    Object().SetActive(true);
    if (m_parts.popupCurve)
        m_parts.popupCurve->Object().SetActive(true);
    if (pobbiSkill == PobbiSkill::UNDO && m_parts.undoAnim)
        m_parts.undoAnim->Play(0, "undo", false);
    // Panels are indexed one below the skill's number: skill 2 shows panelObj[1] and hides the
    // other two.
    for (size_t i = 0; i < m_parts.panelObj.size(); ++i)
        if (m_parts.panelObj[i])
            m_parts.panelObj[i]->SetActive(int(pobbiSkill) == int(i) + 1);
}

void UseItemPopup::OnTouchButton(const std::string& name)
{
    if (m_isAnswered)
        return;
    PlaySound(Sound::BTN_COMMON);
    const bool yes = name == "YES";
    GetEngine().GetTrace().Emit(
        "skill", {{"action", yes ? "confirmed" : "cancelled"}, {"skill", std::string(CustomEnum::Name(m_pobbiSkill))}});
    // A missing block manager counts as nothing to undo. This is tested before DisableSkillBtn can
    // run, so the skill button is still unspent when KeepUndo takes over.
    if (yes && m_pobbiSkill == PobbiSkill::UNDO && !(m_parts.blockManager && m_parts.blockManager->CanUndo())) {
        KeepUndo();
        return;
    }
    if (yes) {
        m_isAnswered = true;
        // Only marks the selection as due; Hidden starts it. UNDO leaves the flag false, so hiding
        // the root after an undo does not call UseSkill a second time.
        if (m_pobbiSkill == PobbiSkill::REMOVE || m_pobbiSkill == PobbiSkill::DOUBLE)
            m_isSkill = true;
        if (m_pobbiSkill == PobbiSkill::UNDO) {
            PlaySound(Sound::ITEM_UNDO);
            if (m_parts.undoAnim)
                m_parts.undoAnim->Play(0, "item_go", false);
        }
        if (m_parts.landPobbi)
            m_parts.landPobbi->DisableSkillBtn();
        // Without its animation nothing would ever say "go": undo at once.
        if (m_pobbiSkill == PobbiSkill::UNDO && !(m_parts.undoAnim && m_parts.undoAnim->HasClip("item_go"))) {
            // Returns at once because OnUndoEvent has already hidden the root, leaving no popup to
            // slide away.
            OnUndoEvent("go");
            return;
        }
    } else if (m_parts.landPobbi) {
        m_parts.landPobbi->SkillBtnIdle();
    }
    // The confirmed UNDO stays up until its animation says "go".
    if ((!yes || m_pobbiSkill != PobbiSkill::UNDO) && m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
}

// Nothing to go back to (no effective move yet in this game): spending the skill would buy
// nothing, so it stays, and the player is told why the board did not change.
void UseItemPopup::KeepUndo()
{
    // Also counts as an answer, so further presses are ignored while the popup closes.
    m_isAnswered = true;
    GetEngine().GetTrace().Emit("skill", {{"action", "kept"}, {"skill", "UNDO"}});
    if (m_parts.landPobbi)
        m_parts.landPobbi->SkillBtnIdle();
    if (m_parts.popupCurve)
        m_parts.popupCurve->ClosePopup();
    GameManager* gm = m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
    if (AlertManager* alerts = AlertManager::Instance())
        alerts->ShowDialog(
            "", gm ? gm->GetLanguageText(CustomEnum::LanguageTextType::UNDO_NONE) : "", AlertManager::AlertType::OK);
}

void UseItemPopup::OnUndoEvent(const std::string& name)
{
    if (name != "go")
        return;
    if (m_parts.blockManager)
        m_parts.blockManager->UseSkill(PobbiSkill::UNDO);
    // With no GameManager in the scene, reduced motion counts as off and the particles play.
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    if (m_parts.undoParticle && !(game && game->IsReducedMotion()))
        m_parts.undoParticle->Play();
    GetEngine().GetTrace().Emit("skill", {{"action", "undone"}, {"skill", "UNDO"}});
    Object().SetActive(false);
}

void UseItemPopup::Hidden()
{
    // A board that is itself going away (the scene is being left) starts no selection.
    const bool boardShown = m_parts.blockManager && m_parts.blockManager->Object().ActiveInHierarchy();
    if (m_isSkill && (m_pobbiSkill == PobbiSkill::REMOVE || m_pobbiSkill == PobbiSkill::DOUBLE) && boardShown)
        m_parts.blockManager->UseSkill(m_pobbiSkill);
    // Dropped even when the board was not shown, so the request cannot surface at a later hide.
    m_isSkill = false;
}

nlohmann::json UseItemPopup::DumpState() const
{
    return {{"open", IsOpen()}, {"skill", std::string(CustomEnum::Name(m_pobbiSkill))}, {"answered", m_isAnswered}};
}
