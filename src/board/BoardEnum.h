#pragma once

#include "board/EnumTable.h"

// The directions of a move and the skills that act on the board.
// clang-format off
// NONE and MAX_COUNT are members but not directions.
#define CUSTOM_ENUM_BLOCKMOVEDIR(X) \
    X(NONE, 0) X(UP, 1) X(DOWN, 2) X(LEFT, 3) X(RIGHT, 4) X(MAX_COUNT, 5)

#define CUSTOM_ENUM_POBBISKILL(X) X(NONE, 0) X(REMOVE, 1) X(UNDO, 2) X(DOUBLE, 3)
// clang-format on

namespace CustomEnum {

enum class BlockMoveDir : int32_t { CUSTOM_ENUM_BLOCKMOVEDIR(CUSTOM_ENUM_MEMBER) };
enum class PobbiSkill : int32_t { CUSTOM_ENUM_POBBISKILL(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

CUSTOM_ENUM_TABLE(CustomEnum::BlockMoveDir, CUSTOM_ENUM_BLOCKMOVEDIR)
CUSTOM_ENUM_TABLE(CustomEnum::PobbiSkill, CUSTOM_ENUM_POBBISKILL)
