#pragma once

#include "play/CustomEnum.h"

// clang-format off
#define HOMEUI_MOVETYPE(X) X(MOVE_UP, 0) X(MOVE_DOWN, 1)
// clang-format on

// Only the nested enumeration so far; the rest of the class comes later.
class HomeUI {
public:
    // Direction of the home screen slide.
    enum class MoveType : int32_t { HOMEUI_MOVETYPE(CUSTOM_ENUM_MEMBER) };
};

CUSTOM_ENUM_TABLE(HomeUI::MoveType, HOMEUI_MOVETYPE)
