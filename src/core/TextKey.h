#pragma once

#include "board/EnumTable.h"

// The rows of the localised text table.
// clang-format off
#define CUSTOM_ENUM_LANGUAGETEXTTYPE(X) \
    X(COMM_MOREGAMES, 0) X(COMM_ERR, 1) X(COMM_ERR_ADS, 2) X(SHARE_RESULT, 3) X(EXIT_GAME, 4) \
    X(SHOP_BUY_ASK, 5) X(PAGE_NOT_OPENED, 6) X(ADDRESS_COPIED, 7) \
    X(UNDO_NONE, 8) X(GAME_UNREADABLE, 9)
// clang-format on

namespace CustomEnum {

enum class LanguageTextType : int32_t { CUSTOM_ENUM_LANGUAGETEXTTYPE(CUSTOM_ENUM_MEMBER) };

} // namespace CustomEnum

CUSTOM_ENUM_TABLE(CustomEnum::LanguageTextType, CUSTOM_ENUM_LANGUAGETEXTTYPE)
