#pragma once

#include "play/CustomEnum.h"

// clang-format off
#define SHAREMANAGER_SOCIALTYPE(X) X(FACEBOOK, 0) X(TWITTER, 1) X(MIVO, 2)
// clang-format on

// Only the nested enumeration so far; the rest of the class comes later.
class ShareManager {
public:
    // Share target.
    enum class SocialType : int32_t { SHAREMANAGER_SOCIALTYPE(CUSTOM_ENUM_MEMBER) };
};

CUSTOM_ENUM_TABLE(ShareManager::SocialType, SHAREMANAGER_SOCIALTYPE)
