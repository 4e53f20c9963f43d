#include "progression/LandPobbi.h"

void LandPobbi::ShowSkillBtn(bool isShow)
{
    ++m_showSkillBtnCalls;
    m_lastShowSkillBtn = isShow;
}

void LandPobbi::SkillBtnIdle()
{
    ++m_skillBtnIdleCalls;
}

void LandPobbi::DisableSkillBtn()
{
    ++m_disableSkillBtnCalls;
}
