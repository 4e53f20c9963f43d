#pragma once

#include "engine/Component.h"
#include "engine/Vec3.h"
#include "play/CustomEnum.h"

// Stand-in for the effect played on a tile that received a skill: for now it only records
// the call the board makes, and does nothing else (no animation, no sound). The effects
// come with the mascot and its skills.
class UseSkillAnim : public engine::Component {
public:
    void PlayAnim(CustomEnum::PobbiSkill skillType, engine::Vec3 pos);

    // What was asked, for tests.
    int PlayAnimCalls() const { return m_playAnimCalls; }
    CustomEnum::PobbiSkill LastSkill() const { return m_lastSkill; }
    engine::Vec3 LastPosition() const { return m_lastPosition; }

private:
    int m_playAnimCalls = 0;
    CustomEnum::PobbiSkill m_lastSkill = CustomEnum::PobbiSkill::NONE;
    engine::Vec3 m_lastPosition;
};
