/*
 * Lists the saved values once, as a macro from which both the enum and its name table are built,
 * so the two cannot drift apart. Renaming a member makes GameData look under a new name, and the
 * value stored under the old one is no longer found.
 */
#pragma once

#include "board/EnumTable.h"

// The keys of the saved values; the member names are the persisted key names.
// clang-format off
#define CUSTOM_ENUM_GAMEDATAKEY(X) \
    X(SETTING_BGM, 0) X(SETTING_SOUND, 1) X(BEST_SCORE, 2) X(OURGAMES_LENGTH, 3) \
    X(OURGAMES_BANG, 4) X(COIN, 5) \
    X(LAND_ITEM_0, 6) X(LAND_ITEM_8, 7) X(LAND_ITEM_16, 8) X(LAND_ITEM_32, 9) \
    X(LAND_ITEM_64, 10) X(LAND_ITEM_128, 11) X(LAND_ITEM_256, 12) X(LAND_ITEM_512, 13) \
    X(LAND_ITEM_1024, 14) X(LAND_ITEM_2048, 15) X(LAND_ITEM_4096, 16) X(LAND_ITEM_8192, 17) \
    X(POBBI_ITEM_0, 18) X(POBBI_ITEM_1, 19) X(POBBI_ITEM_2, 20) X(POBBI_ITEM_3, 21) \
    X(LAND_TIME_0, 22) X(LAND_TIME_8, 23) X(LAND_TIME_16, 24) X(LAND_TIME_32, 25) \
    X(LAND_TIME_64, 26) X(LAND_TIME_128, 27) X(LAND_TIME_256, 28) X(LAND_TIME_512, 29) \
    X(LAND_TIME_1024, 30) X(LAND_TIME_2048, 31) X(LAND_TIME_4096, 32) X(LAND_TIME_8192, 33) \
    X(SETTING_MOTION, 34)
// clang-format on

namespace CustomEnum {

enum class GameDataKey : int32_t { CUSTOM_ENUM_GAMEDATAKEY(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

// GameData walks this table to load the keys and to turn a member into its stored name.
CUSTOM_ENUM_TABLE(CustomEnum::GameDataKey, CUSTOM_ENUM_GAMEDATAKEY)
