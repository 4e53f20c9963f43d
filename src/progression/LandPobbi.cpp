/*
 * Runs the mascot's states and the skill button tied to its costume. Started hooks up the clips'
 * end callbacks, hides the button and puts on the worn costume; Update then counts idle time and
 * starts a fidget, whose end callback brings the idle back. State, clip and waiting time change
 * together in SetLandPobbiState, which SetPobbiType calls once the new costume is stored. A touch
 * on the button goes to the block manager or the popup but leaves the button up; DisableSkillBtn,
 * a costume change or a new game takes it down.
 */
#include "progression/LandPobbi.h"

#include "board/BoardEnum.h"
#include "core/GameDataKey.h"
#include "core/GameManager.h"
#include "core/Motion.h"
#include "core/SafeInt.h"
#include "core/SoundKey.h"
#include "core/TitleScene.h"
#include "engine/Camera.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "play/BlockManager.h"
#include "progression/ProgressionEnum.h"
#include "progression/UseItemPopup.h"

#include <nlohmann/json.hpp>

using CustomEnum::PobbiAnimState;
using CustomEnum::PobbiSkill;
using CustomEnum::PobbiType;
using CustomEnum::Sound;

PobbiSkill LandPobbi::SkillOf(PobbiType type)
{
    switch (type) {
    case PobbiType::POBBI_S02:
        return PobbiSkill::REMOVE;
    case PobbiType::POBBI_S03:
        return PobbiSkill::UNDO;
    case PobbiType::POBBI_S04:
        return PobbiSkill::DOUBLE;
    case PobbiType::POBBI_S01:
        break;
    }
    // POBBI_S01 ends here, as would a value outside the enum. NONE keeps the button down, because
    // ShowSkillBtn and PlayButton both test for it.
    return PobbiSkill::NONE;
}

// The number in the name is one above the enum value: value 1 with SAD gives "s02_04sad".
// Started's callback searches these names for "active" and "fever", so a renamed clip has to keep
// those words or the idle would not return.
std::string LandPobbi::ClipName(PobbiType type, PobbiAnimState state)
{
    const std::string prefix = "s0" + std::to_string(int(type) + 1);
    switch (state) {
    case PobbiAnimState::ACTIVE_0:
        return prefix + "_02active";
    case PobbiAnimState::ACTIVE_1:
        return prefix + "_03active";
    case PobbiAnimState::SAD:
        return prefix + "_04sad";
    case PobbiAnimState::FEVER:
        return prefix + "_05fever";
    case PobbiAnimState::IDLE:
        break;
    }
    return prefix + "_01idle";
}

GameManager* LandPobbi::Manager() const
{
    // Either source may be missing, so callers test the result for null.
    return m_parts.gameManager ? m_parts.gameManager : GameManager::Instance();
}

void LandPobbi::PlaySound(Sound sound) const
{
    if (GameManager* gm = Manager())
        gm->PlaySound(sound);
}

int LandPobbi::Draw(int min, int maxExclusive)
{
    return (m_parts.random ? *m_parts.random : m_ownRandom).Range(min, maxExclusive);
}

void LandPobbi::Started()
{
    if (m_parts.landPobbiAnim)
        m_parts.landPobbiAnim->onComplete = [this](const std::string& name) {
            // The sad pose holds; the looping idle's passes change nothing.
            if (name.find("fever") != std::string::npos || name.find("active") != std::string::npos)
                SetLandPobbiState(PobbiAnimState::IDLE);
        };
    if (m_parts.skillBtnAnim)
        m_parts.skillBtnAnim->onComplete = [this](const std::string& name) {
            // The spelling has to match the suffix ShowSkillBtn passes. The touch clip has no
            // follow-up here; SkillBtnIdle starts the loop again.
            if (name.find("apear") != std::string::npos)
                PlayButton("idle", true);
        };
    if (m_parts.skillBtnObj)
        m_parts.skillBtnObj->SetActive(false);

    // The title's choice among several costumes marked as worn, so the two screens agree. A
    // save that marks none still shows the first costume, which every player owns, rather
    // than a mascot standing still.
    PobbiType worn = PobbiType::POBBI_S01;
    if (const GameManager* gm = Manager())
        if (const int costume = TitleScene::WornCostume(*gm); costume >= 0)
            worn = PobbiType(costume);
    // m_pobbiType already holds POBBI_S01, so the first costume counts as no change and leaves no
    // trace; the call is still needed to start the idle clip and tint the background.
    SetPobbiType(worn);
}

void LandPobbi::Update()
{
    // The timer stands still during a fidget, the sad pose or a fever, and the return to IDLE sets
    // it back to zero.
    if (m_state != PobbiAnimState::IDLE)
        return;
    m_timer += GetEngine().GetTime().DeltaTime();
    if (m_timer > m_randomActiveTime) {
        m_timer = 0;
        SetLandPobbiState(Draw(0, 2) == 0 ? PobbiAnimState::ACTIVE_0 : PobbiAnimState::ACTIVE_1);
    }
}

void LandPobbi::SetLandPobbiState(PobbiAnimState state)
{
    m_state = state;
    const bool loop = state == PobbiAnimState::IDLE;
    if (loop) {
        m_timer = 0;
        // The upper bound is exclusive, so the + 1 lets the wait reach 29: a whole number from 10
        // to 29.
        m_randomActiveTime = float(Draw(FIDGET_MIN_WAIT, FIDGET_MAX_WAIT + 1));
    }
    if (m_parts.landPobbiAnim) {
        // Dropping the old track lets a state entered twice in a row, such as a second fever,
        // start its clip over.
        m_parts.landPobbiAnim->ClearTracks();
        m_parts.landPobbiAnim->Play(0, ClipName(m_pobbiType, state), loop);
        // A calmer dance with reduced motion.
        const GameManager* game = GetEngine().FindFirst<GameManager>();
        // Written for each state, so that a fever's pace does not carry over into the idle that
        // follows.
        m_parts.landPobbiAnim->timeScale =
            state == PobbiAnimState::FEVER ? Motion::Pace(game && game->IsReducedMotion()) : 1.0f;
    }
}

void LandPobbi::SetPobbiType(PobbiType type)
{
    // Compared before the field is overwritten; the record and the trace below depend on it.
    const bool changed = type != m_pobbiType;
    m_pobbiType = type;
    m_skillType = SkillOf(type);
    // Has to follow the assignments above, because the clip name is built from m_pobbiType.
    SetLandPobbiState(PobbiAnimState::IDLE);
    if (IsSkillBtnShown())
        HideSkillBtn("costume");
    // The costume indexes a table of four colours, so a further costume needs an entry there too.
    if (m_parts.camera)
        m_parts.camera->background = GameManager::HexToColor(m_bgColor[size_t(type)]);
    // A change during play takes the skill's offer away, which a replay of the game must
    // know; the costume put on as the scene starts is no step of the game.
    if (changed && m_parts.blockManager && m_parts.blockManager->IsSkillAdmitted())
        m_parts.blockManager->RecordWear(m_skillType);
    if (changed)
        GetEngine().GetTrace().Emit("costume",
            {{"costume", std::string(CustomEnum::Name(type))}, {"skill", std::string(CustomEnum::Name(m_skillType))}});
}

bool LandPobbi::IsSkillBtnShown() const
{
    // The object's own active flag is the record of whether the button is up, so there is no
    // second flag to keep in step.
    return m_parts.skillBtnObj && m_parts.skillBtnObj->ActiveSelf();
}

void LandPobbi::PlayButton(const std::string& suffix, bool loop)
{
    // The prefix "02_undo_" with the suffix "idle" makes "02_undo_idle". NONE has an empty prefix
    // and so no clip to play.
    if (m_parts.skillBtnAnim && m_skillType != PobbiSkill::NONE)
        m_parts.skillBtnAnim->Play(0, m_skillIconName[size_t(m_skillType)] + suffix, loop);
}

void LandPobbi::TraceSkill(const char* action) const
{
    GetEngine().GetTrace().Emit("skill", {{"action", action}, {"skill", std::string(CustomEnum::Name(m_skillType))}});
}

void LandPobbi::HideSkillBtn(const char* why)
{
    // A button already down returns here, so one showing is traced as hidden once, however many
    // callers ask.
    if (!IsSkillBtnShown())
        return;
    m_parts.skillBtnObj->SetActive(false);
    GetEngine().GetTrace().Emit(
        "skill", {{"action", "hidden"}, {"skill", std::string(CustomEnum::Name(m_skillType))}, {"why", why}});
}

void LandPobbi::ShowSkillBtn(bool isShow)
{
    // Counted before the early returns, so tests also see calls that changed nothing.
    ++m_showSkillBtnCalls;
    m_lastShowSkillBtn = isShow;
    if (!isShow) {
        HideSkillBtn("new game");
        return;
    }
    // With the button already up, a further 1024 tile neither replays the clip and sound nor adds
    // a second use.
    if (m_skillType == PobbiSkill::NONE || !m_parts.skillBtnObj || IsSkillBtnShown())
        return;
    m_parts.skillBtnObj->SetActive(true);
    PlayButton("apear", false);
    PlaySound(Sound::ITEM_APPEAR);
    TraceSkill("shown");
}

void LandPobbi::SkillBtnIdle()
{
    ++m_skillBtnIdleCalls;
    PlayButton("idle", true);
}

void LandPobbi::DisableSkillBtn()
{
    ++m_disableSkillBtnCalls;
    HideSkillBtn("used");
}

void LandPobbi::OnTouchButton()
{
    // Outside play (the beat before the game over screen) and while a REMOVE waits for its
    // blow, a skill would change a board that has to stay as it is.
    if (m_parts.blockManager && !m_parts.blockManager->IsSkillAdmitted())
        return;
    if (m_parts.skillBtnAnim)
        m_parts.skillBtnAnim->ClearTracks();
    PlayButton("touch", false);
    PlaySound(Sound::BTN_COMMON);
    PlaySound(Sound::ITEM_TAP);
    TraceSkill("touched");
    // UNDO asks through the popup first, while REMOVE and DOUBLE go straight to the block manager.
    switch (m_skillType) {
    case PobbiSkill::UNDO:
        if (m_parts.useItemPopup)
            m_parts.useItemPopup->ShowUseItemPopup(PobbiSkill::UNDO);
        break;
    case PobbiSkill::REMOVE:
    case PobbiSkill::DOUBLE:
        if (m_parts.blockManager)
            m_parts.blockManager->UseSkill(m_skillType);
        break;
    case PobbiSkill::NONE:
        break;
    }
}

nlohmann::json LandPobbi::DumpState() const
{
    // Read from the board's two selection objects; REMOVE is tested first and wins if both are
    // active.
    std::string selection = "NONE";
    if (m_parts.blockManager) {
        const BlockManager::Parts& board = m_parts.blockManager->GetParts();
        if (board.useSkillRemoveObj && board.useSkillRemoveObj->ActiveSelf())
            selection = "REMOVE";
        else if (board.useSkillDoubleObj && board.useSkillDoubleObj->ActiveSelf())
            selection = "DOUBLE";
    }
    return {{"costume", std::string(CustomEnum::Name(m_pobbiType))},
        {"skill", std::string(CustomEnum::Name(m_skillType))}, {"state", std::string(CustomEnum::Name(m_state))},
        {"animation", m_parts.landPobbiAnim ? m_parts.landPobbiAnim->CurrentClip() : ""}, {"idleTimer", m_timer},
        {"fidgetAfter", m_randomActiveTime},
        {"skillButton",
            {{"shown", IsSkillBtnShown()},
                {"animation", m_parts.skillBtnAnim ? m_parts.skillBtnAnim->CurrentClip() : ""}}},
        {"selection", selection},
        {"popup", m_parts.useItemPopup ? m_parts.useItemPopup->DumpState() : nlohmann::json()}};
}
