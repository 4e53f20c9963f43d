#pragma once

#include "board/EnumTable.h"

// The play scene's states.
// clang-format off
#define CUSTOM_ENUM_PLAYSTATE(X) \
    X(NONE, 0) X(READY, 1) X(RESTART, 2) X(PLAY, 3) X(GAMEOVER, 4) X(RESULT, 5)
// clang-format on

namespace CustomEnum {

enum class PlayState : int32_t { CUSTOM_ENUM_PLAYSTATE(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

CUSTOM_ENUM_TABLE(CustomEnum::PlayState, CUSTOM_ENUM_PLAYSTATE)
