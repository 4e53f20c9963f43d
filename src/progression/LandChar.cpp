/*
 * Turns a character's state into a clip and plays it on track 0. SetCharState does the switching,
 * and the clip's completion callback brings a finished dance back to idle.
 */
#include "progression/LandChar.h"

#include "core/GameManager.h"
#include "core/Motion.h"
#include "engine/ClipAnimation.h"
#include "engine/Engine.h"
#include "progression/ProgressionEnum.h"

using CustomEnum::CharAnimState;

std::string LandChar::ClipName(CustomEnum::LandCharType type, CharAnimState state)
{
    const char* suffix = "_01idle";
    switch (state) {
    case CharAnimState::IDLE:
        break;
    case CharAnimState::MOVE:
        suffix = "_02move";
        break;
    case CharAnimState::SAD:
        suffix = "_03sad";
        break;
    case CharAnimState::FEVER:
        suffix = "_04fever";
        break;
    }
    return std::string(CustomEnum::Name(type)) + suffix;
}

void LandChar::Started()
{
    if (m_parts.charAnim)
        m_parts.charAnim->onComplete = [this](const std::string& name) {
            // Matches the suffix ClipName gives to FEVER. The sad and move clips start no
            // follow-up, so those states last until the next SetCharState.
            if (name.find("fever") != std::string::npos)
                SetCharState(CharAnimState::IDLE);
        };
    SetCharState(CharAnimState::IDLE);
}

void LandChar::SetCharState(CharAnimState state)
{
    // Kept even without an animation, so State() still reports what was asked for.
    m_state = state;
    if (!m_parts.charAnim)
        return;
    m_parts.charAnim->ClearTracks();
    m_parts.charAnim->Play(0, ClipName(m_parts.type, state), state == CharAnimState::IDLE);
    const GameManager* game = GetEngine().FindFirst<GameManager>();
    // Set at every change, so a pace slowed for the dance does not carry over into the next clip.
    m_parts.charAnim->timeScale = state == CharAnimState::FEVER ? Motion::Pace(game && game->IsReducedMotion()) : 1.0f;
}
