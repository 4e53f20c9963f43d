#pragma once

#include "board/Board.h"
#include "board/BoardEnum.h"

// One step of a game as a replay reads it: an effective move, a skill applied (to a cell for
// REMOVE and DOUBLE), or a change of costume to the one carrying `skill`.
struct GameAction {
    enum class Kind { MOVE, SKILL, WEAR };

    Kind kind = Kind::MOVE;
    CustomEnum::BlockMoveDir dir = CustomEnum::BlockMoveDir::NONE;
    CustomEnum::PobbiSkill skill = CustomEnum::PobbiSkill::NONE;
    Board::Cell cell{0, 0};

    static GameAction Move(CustomEnum::BlockMoveDir dir) { return {Kind::MOVE, dir, {}, {0, 0}}; }
    static GameAction Skill(CustomEnum::PobbiSkill skill, Board::Cell cell = {0, 0})
    {
        return {Kind::SKILL, CustomEnum::BlockMoveDir::NONE, skill, cell};
    }
    static GameAction Wear(CustomEnum::PobbiSkill skill)
    {
        return {Kind::WEAR, CustomEnum::BlockMoveDir::NONE, skill, {0, 0}};
    }
    bool operator==(const GameAction&) const = default;
};
