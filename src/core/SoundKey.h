#pragma once

#include "board/EnumTable.h"

// The effects and the music the audio players hold, in the order of their clip tables.
// clang-format off
#define CUSTOM_ENUM_SOUND(X) \
    X(BTN_COMMON, 0) X(RESULT_GAMEOVER, 1) X(RESULT_BEST_SCORE, 2) X(RESULT_BEST_SCORE_LOOP, 3) \
    X(BALLOON_REWARD, 4) X(BALLOON_GONE, 5) X(ITEM_APPEAR, 6) X(ITEM_TAP, 7) \
    X(BLOCK_SELECT, 8) X(ITEM_REMOVE, 9) X(ITEM_UNDO, 10) X(ITEM_DOUBLE, 11) \
    X(BLOCK_MOVE, 12) X(SHOP_BUILD, 13) X(SHOP_TAP, 14) X(COIN, 15) X(FANFARE, 16) \
    X(SHOP_CHAR_BUY, 17) X(SHOP_CHAR_SELECT, 18) X(COIN_TAP, 19) X(AD_JINGLE, 20)

#define CUSTOM_ENUM_BGM(X) X(MAIN, 0) X(OPENING, 1) X(GAMEOVER, 2)
// clang-format on

namespace CustomEnum {

enum class Sound : int32_t { CUSTOM_ENUM_SOUND(CUSTOM_ENUM_MEMBER) };
enum class BGM : int32_t { CUSTOM_ENUM_BGM(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

CUSTOM_ENUM_TABLE(CustomEnum::Sound, CUSTOM_ENUM_SOUND)
CUSTOM_ENUM_TABLE(CustomEnum::BGM, CUSTOM_ENUM_BGM)
