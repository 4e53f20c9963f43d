#pragma once

#include "play/CustomEnum.h"

// clang-format off
#define COINBALLOON_COINBALLOONDIR(X) X(LEFT, 0) X(RIGHT, 1)
// clang-format on

// Only the nested enumeration so far; the rest of the class comes later.
class CoinBalloon {
public:
    // Travel direction of the balloon.
    enum class CoinBalloonDir : int32_t { COINBALLOON_COINBALLOONDIR(CUSTOM_ENUM_MEMBER) };
};

CUSTOM_ENUM_TABLE(CoinBalloon::CoinBalloonDir, COINBALLOON_COINBALLOONDIR)
