#pragma once

#include "board/BoardEnum.h"

#include <optional>

// The mascot's skill button as a rule of the game: each tile of ENABLE_SKILL formed by a merge
// offers one use, while the worn costume carries a skill and no use is already on offer (a
// second 1024 before the first is spent adds nothing). Using the skill spends the offer. A
// 1024 made by DOUBLE offers nothing, since the skill it came from is spent right after.
// Putting on another costume takes the offer away and changes the kind of skill. A replay
// that has not been told the costume learns the kind from the first use; every later use
// must be of that kind until a costume change.
class SkillCharge {
public:
    static constexpr int ENABLE_SKILL = 1024;

    enum class Refusal { NONE, NOT_OFFERED, OTHER_KIND, NO_SKILL };

    bool IsOffered() const { return m_isOffered; }
    // The worn costume's skill; none while no use or costume change has told it.
    std::optional<CustomEnum::PobbiSkill> Kind() const { return m_kind; }

    // A merge made a tile of this value.
    void Merged(int value)
    {
        if (value == ENABLE_SKILL && m_kind != CustomEnum::PobbiSkill::NONE)
            m_isOffered = true;
    }
    // The player put on the costume that carries `skill` (NONE for the first costume).
    void Wear(CustomEnum::PobbiSkill skill)
    {
        m_kind = skill;
        m_isOffered = false;
    }
    // Spends the offer on `skill`, or says why the game would not have let it.
    Refusal Use(CustomEnum::PobbiSkill skill)
    {
        if (skill == CustomEnum::PobbiSkill::NONE)
            return Refusal::NO_SKILL;
        if (!m_isOffered)
            return Refusal::NOT_OFFERED;
        if (m_kind && *m_kind != skill)
            return Refusal::OTHER_KIND;
        m_kind = skill;
        m_isOffered = false;
        return Refusal::NONE;
    }

private:
    std::optional<CustomEnum::PobbiSkill> m_kind;
    bool m_isOffered = false;
};
