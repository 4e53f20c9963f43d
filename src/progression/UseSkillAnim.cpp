#include "progression/UseSkillAnim.h"

void UseSkillAnim::PlayAnim(CustomEnum::PobbiSkill skillType, engine::Vec3 pos)
{
    ++m_playAnimCalls;
    m_lastSkill = skillType;
    m_lastPosition = pos;
}
