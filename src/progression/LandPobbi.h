#pragma once

#include "engine/Component.h"

// Stand-in for the mascot and its skill button: for now it only records the calls the
// board and the play controller make, and does nothing else. The mascot, its costumes and
// the skill button come with the progression layer.
class LandPobbi : public engine::Component {
public:
    void ShowSkillBtn(bool isShow);
    void SkillBtnIdle();
    void DisableSkillBtn();

    // What was asked, for tests.
    int ShowSkillBtnCalls() const { return m_showSkillBtnCalls; }
    bool LastShowSkillBtn() const { return m_lastShowSkillBtn; }
    int SkillBtnIdleCalls() const { return m_skillBtnIdleCalls; }
    int DisableSkillBtnCalls() const { return m_disableSkillBtnCalls; }

private:
    int m_showSkillBtnCalls = 0;
    bool m_lastShowSkillBtn = false;
    int m_skillBtnIdleCalls = 0;
    int m_disableSkillBtnCalls = 0;
};
