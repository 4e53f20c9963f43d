#pragma once

#include "board/EnumTable.h"

// The application's states and the mark on the other-games button.
// clang-format off
#define CUSTOM_ENUM_GAMESTATE(X) X(NONE, 0) X(INIT, 1) X(LOGO, 2) X(TITLE, 3) X(PLAY, 4)

#define CUSTOM_ENUM_OURGAMESSTATE(X) X(NONE, 0) X(NEW, 1) X(BANG, 2)
// clang-format on

namespace CustomEnum {

enum class GameState : int32_t { CUSTOM_ENUM_GAMESTATE(CUSTOM_ENUM_MEMBER) };
enum class OurGamesState : int32_t { CUSTOM_ENUM_OURGAMESSTATE(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

CUSTOM_ENUM_TABLE(CustomEnum::GameState, CUSTOM_ENUM_GAMESTATE)
CUSTOM_ENUM_TABLE(CustomEnum::OurGamesState, CUSTOM_ENUM_OURGAMESSTATE)
